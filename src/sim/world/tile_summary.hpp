#pragma once
// A dense copy of what the week's walks over the saved city test first, two
// bytes a tile, so that they pass over streets and lots without reading the
// tile records. It follows the grid by its block stamps: a block taken for
// writing is summarised again at the next request.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/save/city.hpp"
#include "sim/core/env_switch.hpp"
#include "sim/world/block_stamps.hpp"

namespace sim::world::tile_summary {

// Compares the kept summary with one made afresh at the requests.
inline constinit core::EnvCell VERIFY{"QZ_TILESUM_VERIFY", core::EnvRule::SetNotZero};

// One saved tile: its kind byte, and in `bits` the index of its body in the
// low four bits with the flags below.
struct Entry {
  std::uint8_t kind = 0;
  std::uint8_t bits = 0;

  static constexpr std::uint8_t BODY = 0x0F;
  static constexpr std::uint8_t PART = 0x10;  // a != -1
  static constexpr std::uint8_t HOT = 0x20;   // a hot spot is set
  static constexpr std::uint8_t BUILDING = 0x40;  // the body holds a building record

  std::uint8_t body() const { return bits & BODY; }
  bool part() const { return (bits & PART) != 0; }
  bool hot() const { return (bits & HOT) != 0; }
  bool building() const { return (bits & BUILDING) != 0; }
  // Kinds 3 and 9 with a != -1 name their main tile.
  bool part_tile() const { return (kind == 3 || kind == 9) && part(); }
  bool operator==(const Entry&) const = default;
};

Entry entry_of(const formats::save::city::Tile& t);

// Entries of a grid, 25 a block in block order; a block short of tiles
// gives its missing ones as a default (street) entry.
class Summary {
 public:
  using Blocks = formats::save::city::Blocks;

  // The entries of the grid as it is now. They stay valid while no block is
  // taken for writing and no other grid is asked for on this thread.
  std::span<const Entry> of(const Blocks& blocks) {
    if (!current(blocks)) refresh(blocks);
    if (VERIFY.on()) [[unlikely]]
      verify(blocks);
    return entries_;
  }
  // Brings the entries up to the grid's stamps: for a walk that has just
  // written blocks, while their tiles are still in cache.
  void catch_up(const Blocks& blocks) {
    if (!current(blocks)) refresh(blocks);
  }
  // The entry of tile k of block j as it is now, without bringing the
  // summary up to date: a block stamped since the last request answers from
  // its tile. For walks that write as they go.
  Entry peek(const Blocks& blocks, std::size_t j, std::size_t k) const {
    if (kept_block(blocks, j)) [[likely]]
      return entries_[j * formats::save::city::TILES_PER_BLOCK + k];
    const auto& tiles = blocks[j].tiles;
    return k < tiles.size() ? entry_of(tiles[k]) : Entry{};
  }
  // The same for the 25 tiles of block j; `spare` holds them when they are
  // read from the tiles.
  std::span<const Entry> peek_block(const Blocks& blocks, std::size_t j,
                                    std::array<Entry, formats::save::city::TILES_PER_BLOCK>& spare) const;

 private:
  // Whether nothing was stamped since the entries were brought up to date.
  bool current(const Blocks& blocks) const { return stamps_.current(blocks); }
  // Whether the entries of block j are those of its tiles now.
  bool kept_block(const Blocks& blocks, std::size_t j) const {
    return stamps_.follows(blocks) && j < blocks.size() && blocks.stamps()[j] == stamps_.stamps()[j];
  }
  void refresh(const Blocks& blocks);
  // Compares the whole grid, once for each state of its stamps.
  void verify(const Blocks& blocks);
  void put_block(const formats::save::city::Block& b, std::size_t j);

  std::vector<Entry> entries_;
  // The grid's block stamps the entries were last brought up to.
  BlockStamps stamps_;
  std::uint64_t verified_id_ = 0;
  std::uint64_t verified_generation_ = 0;
};

// This thread's summary; it follows the last grid asked for.
Summary& kept();

// Shorthands on the calling thread's summary.
inline std::span<const Entry> of(const formats::save::city::Blocks& blocks) { return kept().of(blocks); }

}  // namespace sim::world::tile_summary
