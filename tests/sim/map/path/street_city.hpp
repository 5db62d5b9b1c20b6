#pragma once
// A street city as a tile map, for the path tests and benchmarks: blocks
// of houses inside a ring of one-way lanes (crossings at the corners), a
// river in the inner rows of one block row, with bridge blocks carrying
// the two edge columns across as footways with pavement everywhere.
#include <cstdint>
#include <vector>

#include "sim/world/map.hpp"

namespace street_fx {

struct CityOptions {
  std::int32_t width = 8;                // blocks
  std::int32_t height = 6;               // blocks
  std::int32_t river_row = 3;            // block row of the river; -1 none
  std::vector<std::int32_t> bridges{1, 5};  // block columns of the bridges
};

inline constexpr std::uint32_t PLAIN_BLOCK = 1, RIVER_BLOCK = 30, BRIDGE_BLOCK = 37;

inline sim::world::map::Map street_city(const CityOptions& o = {}) {
  sim::world::map::Map m;
  m.width = o.width;
  m.height = o.height;
  m.blocks.assign(static_cast<std::size_t>(o.width * o.height), {});
  m.tiles.assign(static_cast<std::size_t>(o.width * o.height * 25), {});
  m.pavement.assign(376, 0);
  const std::uint8_t quarters[][5] = {{0, 1, 1, 0, 0}, {1, 0, 0, 1, 1}, {2, 1, 0, 1, 0}, {3, 0, 1, 0, 1},
                                      {16, 1, 1, 1, 1}, {20, 1, 1, 1, 1}};
  for (const auto& q : quarters)
    for (int i = 0; i < 4; ++i) m.pavement[q[0] * 4u + i] = q[i + 1];
  m.doors = {{255, 255, 255, 255}, {48, 48, 48, 48}};
  const std::uint32_t river = o.river_row < 0 ? 127 : static_cast<std::uint32_t>(o.river_row);
  m.bands.assign(static_cast<std::size_t>(std::max(o.width, 40)), sim::world::map::Band{river << 1, 0});
  auto is_bridge = [&](std::int32_t bx) {
    for (auto b : o.bridges)
      if (b == bx) return true;
    return false;
  };
  for (std::int32_t by = 0; by < o.height; ++by)
    for (std::int32_t bx = 0; bx < o.width; ++bx) {
      const bool in_river = by == o.river_row;
      const bool bridge = in_river && is_bridge(bx);
      auto& block = m.blocks[static_cast<std::size_t>(bx + by * o.width)];
      block.block_type = bridge ? BRIDGE_BLOCK : in_river ? RIVER_BLOCK : PLAIN_BLOCK;
      block.land_value = static_cast<std::uint8_t>(20 + 13 * ((bx + 3 * by) % 17));
      for (std::int32_t cy = 0; cy < 5; ++cy)
        for (std::int32_t cx = 0; cx < 5; ++cx) {
          sim::world::map::Tile& t = m.tiles[static_cast<std::size_t>(bx * 5 + cx + (by * 5 + cy) * o.width * 5)];
          t = {};
          auto street = [&](std::uint8_t kind) {
            t.kind = 0;
            t.street_kind = kind;
            t.flags28 = 3;
          };
          const bool ex = cx == 0 || cx == 4, ey = cy == 0 || cy == 4;
          if (in_river && !ey) {
            if (bridge && ex) street(16);
            else t.kind = 12;
          } else if (ex && ey) {
            street(20);
          } else if (ex) {
            street(cx == 0 ? 1 : 0);
          } else if (ey) {
            street(cy == 0 ? 3 : 2);
          } else {
            t.kind = 10;
            t.building_type = 1;
          }
        }
    }
  m.index_kinds();
  return m;
}

}  // namespace street_fx
