#pragma once
// A road city as a tile map, for the vehicle route tests and benchmarks:
// blocks of buildings between two-lane streets (right-hand traffic; street
// kinds 0 south, 1 north, 2 west, 3 east), 2 x 2 junction tiles at the
// crossings, optional avenue block columns with a second pair of lanes, and
// a river in the inner rows of one block row, crossed only by the avenues.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"

namespace road_fx {

struct Options {
  std::int32_t width = 8;   // blocks
  std::int32_t height = 6;  // blocks
  std::int32_t river_row = -1;          // block row of the river; -1 none
  std::vector<std::int32_t> avenues{};  // block columns
};

inline constexpr std::uint8_t SOUTH = 0, NORTH = 1, WEST = 2, EAST = 3, JUNCTION = 54, WATER = 12;

inline bool is_avenue(const Options& o, std::int32_t bx) {
  return std::find(o.avenues.begin(), o.avenues.end(), bx) != o.avenues.end();
}

// The junction bits of a crossing tile: the corner's index and the side
// from which the tile's incoming lane enters (0 west, 1 north, 2 east, 3 south).
inline std::uint32_t junction_bits(std::int32_t x, std::int32_t y) {
  const std::uint32_t index = static_cast<std::uint32_t>((x + 1) / 5 + (y + 1) / 5 * 41);
  const bool east = x % 5 == 0, south = y % 5 == 0;
  const std::uint32_t side = !east && !south ? 1 : east && !south ? 2 : east && south ? 3 : 0;
  return index << 5 | side << 2;
}

inline sim::world::map::Map road_city(const Options& o = {}) {
  sim::world::map::Map m;
  m.width = o.width;
  m.height = o.height;
  m.blocks.assign(static_cast<std::size_t>(o.width * o.height), {});
  m.tiles.assign(static_cast<std::size_t>(o.width * o.height * 25), {});
  m.pavement.assign(376, 0);
  m.doors = {{255, 255, 255, 255}, {48, 48, 48, 48}};
  const std::uint32_t river = o.river_row < 0 ? 127 : static_cast<std::uint32_t>(o.river_row);
  m.bands.assign(static_cast<std::size_t>(std::max(o.width, 40)), sim::world::map::Band{river << 1, 0});
  const std::int32_t w5 = o.width * 5;
  for (std::int32_t y = 0; y < o.height * 5; ++y)
    for (std::int32_t x = 0; x < w5; ++x) {
      sim::world::map::Tile& t = m.tiles[static_cast<std::size_t>(x + y * w5)];
      const std::int32_t cx = x % 5, cy = y % 5, bx = x / 5, by = y / 5;
      auto street = [&](std::uint8_t kind) {
        t.kind = 0;
        t.street_kind = kind;
        t.flags28 = 3;
      };
      const bool ex = cx == 0 || cx == 4, ey = cy == 0 || cy == 4;
      const bool avenue = is_avenue(o, bx), in_river = by == o.river_row && !ey;
      if (ey && (ex || avenue)) {
        street(JUNCTION);
        t.flags2c = 0x10;
        t.bits30 = junction_bits(x, y);
      } else if (in_river && !avenue) {
        t.kind = WATER;
      } else if (ex) {
        street(cx == 0 ? NORTH : SOUTH);
      } else if (ey) {
        street(cy == 0 ? EAST : WEST);
      } else if (avenue) {
        if (cx == 2) t.kind = WATER;
        else street(cx == 1 ? SOUTH : NORTH);
      } else {
        t.kind = 10;
        t.building_type = 1;
      }
    }
  m.index_kinds();
  return m;
}

// Makes (x, y) a street tile of the given street kind.
inline void put_street(sim::world::map::Map& m, std::int32_t x, std::int32_t y, std::uint8_t street) {
  auto t = m.tile_mut(x, y);
  t.tile->kind = 0;
  t.tile->street_kind = street;
  *t.kind = {0, street};
}

inline sim::vehicles::vehicle_route::RoadMap road_map(const sim::world::map::Map& m, const Options& o) {
  sim::vehicles::vehicle_route::Avenues cols, rows;
  cols.fill(sim::vehicles::vehicle_route::NO_AVENUE);
  rows.fill(sim::vehicles::vehicle_route::NO_AVENUE);
  for (std::size_t i = 0; i < o.avenues.size() && i < 8; ++i) cols[i] = o.avenues[i];
  const std::int32_t r = o.river_row < 0 ? 127 : o.river_row;
  return sim::vehicles::vehicle_route::RoadMap(m, cols, rows, 5 * r, 5 * r + 4);
}

}  // namespace road_fx
