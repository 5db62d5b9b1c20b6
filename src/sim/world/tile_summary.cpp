#include "sim/world/tile_summary.hpp"

#include <algorithm>
#include <array>
#include <cstring>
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
  e.bits = static_cast<std::uint8_t>((t.body.index() & Entry::BODY) | (t.a != -1 ? Entry::PART : 0) |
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
  const std::size_t n = blocks.size();
  const auto& now = blocks.stamps();
  const auto visit = [&](std::size_t j) {
    if (seen_[j] == now[j]) return;
    seen_[j] = now[j];
    put_block(blocks[j], j);
  };
  if (id_ == blocks.id() && seen_.size() == n && now.size() == n && entries_.size() == n * city::TILES_PER_BLOCK) {
    // The blocks listed as stamped since (a block may repeat), else every
    // stamp compared a run at a time.
    if (const auto since = blocks.stamped_since(generation_)) {
      for (const std::uint32_t j : *since)
        if (j < n) visit(j);
    } else {
      constexpr std::size_t RUN = 32;
      for (std::size_t j = 0; j < n; j += RUN) {
        const std::size_t m = std::min(RUN, n - j);
        if (std::memcmp(seen_.data() + j, now.data() + j, m * sizeof(std::uint64_t)) != 0)
          for (std::size_t k = j; k < j + m; ++k) visit(k);
      }
    }
  } else {
    entries_.assign(n * city::TILES_PER_BLOCK, Entry{});
    for (std::size_t j = 0; j < n; ++j) put_block(blocks[j], j);
    seen_ = now;
    seen_.resize(n);
  }
  id_ = blocks.id();
  generation_ = blocks.generation();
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
