#include "sim/world/tile_summary.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <variant>

#include "base/fatal.hpp"
#include "base/text.hpp"

namespace sim::world::tile_summary {

namespace city = formats::save::city;

namespace {

template <class B>
constexpr bool holds_building = requires(B b) { b.building; };

// Per body index: whether that body holds a building record.
template <std::size_t... I>
constexpr std::array<bool, sizeof...(I)> building_bodies(std::index_sequence<I...>) {
  return {holds_building<std::variant_alternative_t<I, city::TileBody>>...};
}
constexpr auto BUILDING_BODIES = building_bodies(std::make_index_sequence<std::variant_size_v<city::TileBody>>{});

}  // namespace

Entry entry_of(const city::Tile& t) {
  const std::size_t body = t.body.index();
  const bool building = body < BUILDING_BODIES.size() && BUILDING_BODIES[body];
  Entry e;
  e.kind = t.kind;
  e.bits = static_cast<std::uint8_t>((body & Entry::BODY) | (t.a != -1 ? Entry::PART : 0) |
                                     (t.base.hot_spots != 0 ? Entry::HOT : 0) | (building ? Entry::BUILDING : 0));
  return e;
}

void Summary::put_block(const city::Block& b, std::size_t j) {
  Entry* out = entries_.data() + j * city::TILES_PER_BLOCK;
  const std::size_t n = std::min(b.tiles.size(), city::TILES_PER_BLOCK);
  for (std::size_t k = 0; k < n; ++k) out[k] = entry_of(b.tiles[k]);
  std::fill(out + n, out + city::TILES_PER_BLOCK, Entry{});
}

std::span<const Entry> Summary::peek_block(const Blocks& blocks, std::size_t j,
                                          std::array<Entry, city::TILES_PER_BLOCK>& spare) const {
  if (kept_block(blocks, j)) return std::span<const Entry>(entries_).subspan(j * city::TILES_PER_BLOCK, city::TILES_PER_BLOCK);
  const auto& tiles = blocks[j].tiles;
  for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) spare[k] = k < tiles.size() ? entry_of(tiles[k]) : Entry{};
  return spare;
}

void Summary::refresh(const Blocks& blocks) {
  if (stamps_.follows(blocks) && entries_.size() == blocks.size() * city::TILES_PER_BLOCK) {
    stamps_.catch_up(blocks, [&](std::size_t j) { put_block(blocks[j], j); });
    return;
  }
  entries_.assign(blocks.size() * city::TILES_PER_BLOCK, Entry{});
  for (std::size_t j = 0; j < blocks.size(); ++j) put_block(blocks[j], j);
  stamps_.take(blocks);
}

void Summary::verify(const Blocks& blocks) {
  if (verified_id_ == blocks.id() && verified_generation_ == blocks.generation()) return;
  verified_id_ = blocks.id();
  verified_generation_ = blocks.generation();
  for (std::size_t j = 0; j < blocks.size(); ++j) {
    const auto& tiles = blocks[j].tiles;
    for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) {
      const Entry fresh = k < tiles.size() ? entry_of(tiles[k]) : Entry{};
      if (entries_[j * city::TILES_PER_BLOCK + k] != fresh)
        base::fatal(base::cat("QZ_TILESUM_VERIFY: the kept summary of block ", j, " tile ", k,
                              " differs from the tile"));
    }
  }
}

Summary& kept() {
  thread_local Summary s;
  return s;
}

}  // namespace sim::world::tile_summary
