#pragma once
// A dense copy of what the week's walks over the saved city test first, four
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

// One saved tile: its kind byte, in `bits` the index of its body in the
// low four bits with the flags below, in `flags` some bits of its building
// record's state word (bits_38_b), and its business number.
struct Entry {
  std::uint8_t kind = 0;
  std::uint8_t bits = 0;
  std::uint8_t flags = 0;
  // The business byte of bodies 2 to 5, the group byte of body 8, the first
  // number of body 7 (with WIDE_NUMBER set when it is above 255); 0 for the
  // others.
  std::uint8_t number = 0;

  static constexpr std::uint8_t BODY = 0x0F;
  static constexpr std::uint8_t PART = 0x10;  // a != -1
  static constexpr std::uint8_t HOT = 0x20;   // a hot spot is set
  static constexpr std::uint8_t BUILDING = 0x40;  // the body holds a building record

  // `flags`, set only with BUILDING.
  static constexpr std::uint8_t CLOSED = 0x01;    // 0x40
  static constexpr std::uint8_t SHUT = 0x02;      // 0x80
  static constexpr std::uint8_t OPEN = 0x04;      // 0x100
  static constexpr std::uint8_t FOR_SALE = 0x08;  // 0x200
  static constexpr std::uint8_t OUTSIDE_WEEK = 0x10;  // a bit other than 0x40, 0x80 and 0x100
  static constexpr std::uint8_t WIDE_NUMBER = 0x20;   // the number is in the body only
  // The state word's bits that `flags` copies, from bit 6 up.
  static constexpr std::uint16_t WEEK_BITS = 0x1C0;

  std::uint8_t body() const { return bits & BODY; }
  bool part() const { return (bits & PART) != 0; }
  bool hot() const { return (bits & HOT) != 0; }
  bool building() const { return (bits & BUILDING) != 0; }
  // Kinds 3 and 9 with a != -1 name their main tile.
  bool part_tile() const { return (kind == 3 || kind == 9) && part(); }
  // Whether the closed flag is the inverse of the open one and the building
  // is not for sale.
  bool settled() const {
    return ((flags & CLOSED) != 0) == ((flags & OPEN) == 0) && (flags & FOR_SALE) == 0;
  }
  bool operator==(const Entry&) const = default;
};

Entry entry_of(const formats::save::city::Tile& t);

// A saved tile's own position (own_x, own_y).
struct Own {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  bool operator==(const Own&) const = default;
};

inline Own own_of(const formats::save::city::Tile& t) { return {t.base.own_x.v, t.base.own_y.v}; }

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
  // Only the kind, as peek answers: a stamped block's tile gives its kind byte.
  std::uint8_t peek_kind(const Blocks& blocks, std::size_t j, std::size_t k) const {
    if (kept_block(blocks, j)) [[likely]]
      return entries_[j * formats::save::city::TILES_PER_BLOCK + k].kind;
    const auto& tiles = blocks[j].tiles;
    return k < tiles.size() ? tiles[k].kind : 0;
  }
  // The own position of tile k of block j as it is now, as peek answers.
  Own peek_own(const Blocks& blocks, std::size_t j, std::size_t k) const {
    if (kept_block(blocks, j)) [[likely]]
      return owns_[j * formats::save::city::TILES_PER_BLOCK + k];
    const auto& tiles = blocks[j].tiles;
    return k < tiles.size() ? own_of(tiles[k]) : Own{};
  }
  // The kind and `a != -1` of the 25 tiles of block j as peek answers them;
  // a block stamped since gives them from its tiles.
  struct KindPart {
    std::uint8_t kind = 0;
    bool part = false;
  };
  void peek_kinds(const Blocks& blocks, std::size_t j,
                  std::array<KindPart, formats::save::city::TILES_PER_BLOCK>& out) const;
  // For a walk that has just written tile k of block j and nothing else of
  // it since the block's stamp was `stamp_before`: the tile is summarised
  // again and the rest of the block's entries are kept. Nothing when the
  // entries did not follow the block at that stamp.
  void note_write(const Blocks& blocks, std::size_t j, std::size_t k, std::uint64_t stamp_before);

 private:
  // Whether nothing was stamped since the entries were brought up to date.
  bool current(const Blocks& blocks) const { return stamps_.current(blocks); }
  // Whether the entries of block j are those of its tiles now.
  bool kept_block(const Blocks& blocks, std::size_t j) const {
    return stamps_.follows(blocks) && j < blocks.size() &&
           (blocks.stamps()[j] == stamps_.stamps()[j] || (j < noted_.size() && blocks.stamps()[j] == noted_[j]));
  }
  void refresh(const Blocks& blocks);
  // Compares the whole grid, once for each state of its stamps.
  void verify(const Blocks& blocks);
  void put_block(const formats::save::city::Block& b, std::size_t j);
  // put_block for the tiles named in `tiles` (bit k for tile k).
  void put_tiles(const formats::save::city::Block& b, std::size_t j, std::uint32_t tiles);

  std::vector<Entry> entries_;
  std::vector<Own> owns_;  // beside entries_
  // The grid's block stamps the entries were last brought up to.
  BlockStamps stamps_;
  // Per block, the stamp that note_write brought its entries up to.
  std::vector<std::uint64_t> noted_;
  std::uint64_t verified_id_ = 0;
  std::uint64_t verified_generation_ = 0;
};

// This thread's summary; it follows the last grid asked for.
Summary& kept();

// Shorthands on the calling thread's summary.
inline std::span<const Entry> of(const formats::save::city::Blocks& blocks) { return kept().of(blocks); }

}  // namespace sim::world::tile_summary
