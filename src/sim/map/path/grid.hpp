#pragma once
// Small tile tests shared by the street queries: checked tile access, the
// street and pavement tests, the search area and the lane kinds.
#include <cstdint>
#include <optional>
#include <utility>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "formats/save/city.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/map.hpp"
#include "sim/world/block_grid.hpp"

namespace sim::map::path {

using Xy = std::pair<std::int32_t, std::int32_t>;

// The tile at (x, y), none off the map. A tile the map's size promises but
// its list lacks is an internal fault.
inline const world::map::Tile* tile_at(const world::map::Map& m, std::int64_t x, std::int64_t y) {
  if (!m.on_map(x, y)) return nullptr;
  const auto i = static_cast<std::size_t>(x + y * std::int64_t{m.width} * 5);
  if (i >= m.tiles.size()) base::fatal(base::cat("tile (", x, ", ", y, ") beyond the tile list of ", m.tiles.size()));
  return &m.tiles[i];
}
inline const world::map::Tile* tile_at(const world::map::Map& m, const world::Pos& p) { return tile_at(m, p.x, p.y); }

inline bool is_building(const world::map::Tile* t) { return t && t->kind >= 1 && t->kind <= 11; }
inline bool is_house(const world::map::Tile* t) { return t && t->kind >= 1 && t->kind <= 10; }
// A street tile whose piece a walker can stand on (street kind at most 54).
inline bool is_street(const world::map::Tile* t) { return t && t->kind == formats::save::city::tile_kind::STREET && t->street_kind <= 54; }
// Walkable: bit 0 of flags28; when not strict, bit 1 (vehicle road) too.
inline bool walk_bits(const world::map::Tile* t, bool strict) {
  return (t->flags28 & 1) != 0 || (!strict && (t->flags28 & 2) != 0);
}

// The pavement byte of a street kind's quarter is set.
inline bool pavement_quarter(const world::map::Map& m, std::uint8_t street_kind, std::uint8_t quarter) {
  const std::size_t at = std::size_t{street_kind} * 4 + quarter;
  return at < m.pavement.size() && m.pavement[at] != 0;
}
// The position's quarter of its street tile is pavement.
inline bool on_pavement(const world::map::Map& m, const world::Pos& p) {
  return m.on_pavement(p.x, p.y, static_cast<std::uint8_t>(p.sx), static_cast<std::uint8_t>(p.sy));
}

// The search area in tiles: 200 by 160 for cities up to 40 by 32 blocks.
inline Xy search_area(const world::map::Map& m) {
  auto [w, h] = m.rule_size();
  return {world::tiles_across(w), world::tiles_across(h)};
}

// The block type under a tile, none off the map.
inline std::optional<std::uint32_t> block_type(const world::map::Map& m, std::int32_t x, std::int32_t y) {
  if (!m.on_map(x, y)) return std::nullopt;
  const world::map::BlockCell* b = m.block_of(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  if (!b) return std::nullopt;
  return b->block_type;
}
inline bool tramway_block(std::optional<std::uint32_t> type) { return type && *type >= 34 && *type <= 37; }

// One-way lanes: street kinds 0..3 and 8..11, with right-hand traffic: 0
// south, 1 north, 2 west, 3 east, the partner lane on the driver's left.
struct Lane {
  std::int8_t dx, dy;       // direction of travel
  std::int8_t px, py;       // partner lane tile, relative
  std::uint8_t sx, sy;      // stopping offsets
};
inline std::optional<Lane> lane_of(std::uint8_t street_kind) {
  static constexpr Lane LANES[4] = {
      {0, 1, 1, 0, 72, 24}, {0, -1, -1, 0, 24, 72}, {-1, 0, 0, 1, 72, 72}, {1, 0, 0, -1, 24, 24}};
  if (street_kind <= 3) return LANES[street_kind];
  if (street_kind >= 8 && street_kind <= 11) return LANES[street_kind - 8];
  return std::nullopt;
}

}  // namespace sim::map::path
