// The new city's tile map and its junctions.
#include "sim/city_gen/new_city/world_map.hpp"

#include <gtest/gtest.h>

#include "lots/lots_fx.hpp"
#include "sim/city_gen/new_city/lots/street_tiles.hpp"
#include "sim/city_gen/new_city/plan/frame.hpp"
#include "sim/map/junction_bits.hpp"

namespace {

namespace wm = sim::city_gen::new_city::world_map;
namespace jb = sim::map::junction_bits;
namespace plan = sim::city_gen::new_city::plan;
using namespace lots_fx;

plan::CityPlan small_plan(std::int32_t w, std::int32_t h) {
  plan::CityPlan p;
  p.width = w;
  p.height = h;
  p.blocks.assign(static_cast<std::size_t>(w * h), plan::BlockPlan{});
  p.river.assign(static_cast<std::size_t>(w), plan::RiverColumn{1, 3, -1});
  p.river_row = 3;
  return p;
}

TEST(NewCityMap, JunctionBitsOfA40By32City) {
  const std::int32_t x = 5 * 60 + 2, y = 5 * 60 + 2;  // beyond the 11-bit mask
  EXPECT_EQ(wm::junction_bits(x, y, {}, {}), jb::junction_bits_in(40, 32, x, y, {}, {}));
}

TEST(NewCityMap, JunctionKinds) {
  struct Case {
    std::int32_t x, y;
    std::uint32_t place;
    bool a, b;
    std::optional<std::uint8_t> kind;
  };
  // A map of 10 by 10 tiles: x or y = 9 lie on the last column or row.
  for (const Case& c : {Case{1, 1, 0, true, true, 0},   Case{1, 1, 12, true, false, 2},  Case{1, 1, 0, true, false, 1},
                        Case{1, 9, 0, true, false, 3},   Case{1, 1, 4, true, false, {}}, Case{1, 1, 0, false, true, 4},
                        Case{9, 1, 0, false, true, 6},   Case{1, 1, 4, false, true, 5},  Case{1, 1, 8, false, true, {}},
                        Case{1, 1, 0, false, false, 7},  Case{1, 9, 0, false, false, 11}, Case{9, 1, 0, false, false, 9},
                        Case{9, 9, 0, false, false, 14}, Case{1, 1, 4, false, false, 8}, Case{1, 9, 4, false, false, 15},
                        Case{1, 1, 8, false, false, 12}, Case{1, 1, 12, false, false, 10},
                        Case{9, 1, 12, false, false, 13}, Case{1, 1, 16, false, false, {}}}) {
    const auto j = wm::junction_object(c.x, c.y, c.place, c.a, c.b, 10, 10);
    if (!c.kind) {
      EXPECT_EQ(j, wm::Junction{}) << c.x << "," << c.y << " " << c.place;
      continue;
    }
    EXPECT_EQ(j.kind, *c.kind) << c.x << "," << c.y << " " << c.place;
    EXPECT_EQ(j.exits, wm::EXIT_BYTES[*c.kind]);
    EXPECT_EQ(j.x, c.x);
    EXPECT_EQ(j.y, c.y);
  }
  EXPECT_EQ(wm::EXIT_BYTES[0], 0xB4);
  EXPECT_EQ(wm::EXIT_BYTES[7], 0x48);
}

TEST(NewCityMap, TilesFromTheLotLayer) {
  Tables t;
  const auto p = small_plan(2, 2);
  auto st = t.tiles(2, 2);
  st.kinds[0][1] = 19;                    // tile (0, 1): default pavement 3
  st.kinds[0][2] = 85;                    // (0, 2): 0
  st.kinds[0][3] = 54;                    // (0, 3): 2
  st.kinds[1][0] = 41;                    // (5, 0): its own pavement
  st.pavement[1][0] = 0;
  st.street_looks[1][0] = 77;
  st.overlay[1][0] = 1;
  lots::BuildTile part;
  part.kind = 3;
  part.building_type = 500;
  part.main = 0x00020001;
  part.anchor = 24;                       // the block's far corner
  st.buildings[3][0] = part;              // tile (5, 5), anchor (9, 9)
  st.kinds[3][0] = 41;                    // a part wins over a ground kind
  const auto cm = wm::map_and_junctions(p, st);
  const auto& m = cm.map;
  EXPECT_EQ(m.width, 2);
  EXPECT_EQ(m.tiles.size(), 100u);
  EXPECT_EQ(m.blocks.size(), 4u);
  EXPECT_EQ(m.bands.size(), 2u);
  EXPECT_EQ(m.bands[0], (sim::world::map::Band{7, -1}));
  EXPECT_EQ(cm.river_row, 3u);
  EXPECT_EQ(m.tile(4, 4)->kind, 13);
  EXPECT_EQ(m.tile(4, 4)->overlay, 255);
  EXPECT_EQ(m.tile(0, 1)->flags28, 3);
  EXPECT_EQ(m.tile(0, 2)->flags28, 0);
  EXPECT_EQ(m.tile(0, 3)->flags28, 2);
  EXPECT_EQ(m.tile(0, 3)->kind, 0);
  EXPECT_EQ(m.tile(0, 3)->street_kind, 54);
  EXPECT_EQ(m.tile(5, 0)->flags28, 0);
  EXPECT_EQ(m.tile(5, 0)->building_type, 77);
  EXPECT_EQ(m.tile(5, 0)->overlay, 1);
  const auto* b = m.tile(5, 5);
  EXPECT_EQ(b->kind, 3);
  EXPECT_EQ(b->street_kind, 0);
  EXPECT_EQ(b->building_type, 500);
  EXPECT_EQ(b->main, (std::pair<std::int16_t, std::int16_t>{1, 2}));
  EXPECT_EQ(b->anchor, (sim::world::map::TilePos{9, 9}));
  EXPECT_EQ(cm.junctions.size(), 1353u);
}

TEST(NewCityMap, JunctionsFromCornerPieces) {
  Tables t;
  const auto p = small_plan(2, 2);
  auto st = t.tiles(2, 2);
  // A corner piece on the map's edge column (x = 0) and two inside.
  st.kinds[0][4] = 6;   // tile (0, 4)
  st.kinds[3][0] = 5;   // tile (5, 5)
  st.kinds[3][6] = 7;   // tile (6, 6)
  const auto cm = wm::map_and_junctions(p, st);
  const auto& m = cm.map;
  auto marked = [&](std::int32_t x, std::int32_t y) { return (m.tile(x, y)->flags2c & 0x10) != 0; };
  // (0, 4): on the edge column x stays and only one column is marked; on
  // a block's last tile row y stays: (0, 4) and (0, 5).
  EXPECT_TRUE(marked(0, 4));
  EXPECT_TRUE(marked(0, 5));
  EXPECT_FALSE(marked(0, 3));
  EXPECT_FALSE(marked(1, 4));
  EXPECT_FALSE(marked(1, 5));
  // (5, 5): x - 1, y - 1: the square (4..5, 4..5), all of junction 1 + 41.
  for (auto [x, y] : {std::pair{4, 4}, {5, 4}, {4, 5}, {5, 5}}) {
    EXPECT_TRUE(marked(x, y)) << x << "," << y;
    EXPECT_EQ(m.tile(x, y)->kind, 0);
    EXPECT_EQ(m.tile(x, y)->bits30 >> 5, 42u);
    EXPECT_EQ(m.tile(x, y)->bits30, jb::junction_bits_in(2, 2, x, y, {}, {}));
  }
  // (6, 6) is not in that square, so it starts its own: (5..6, 5..6).
  for (auto [x, y] : {std::pair{6, 5}, {5, 6}, {6, 6}}) EXPECT_TRUE(marked(x, y)) << x << "," << y;
  EXPECT_FALSE(marked(7, 7));
  // The first tile to reach a slot decides its record: (4, 4), place 0.
  EXPECT_EQ(cm.junctions[42], (wm::Junction{1, {}, 4, 4, 7, wm::EXIT_BYTES[7]}));
  // (0, 4) place 4: kind 8.
  EXPECT_EQ(cm.junctions[41], (wm::Junction{1, {}, 0, 4, 8, wm::EXIT_BYTES[8]}));
  std::size_t set = 0;
  for (const auto& j : cm.junctions) set += j.set;
  EXPECT_EQ(set, 5u);  // 41, 42, and 43, 83, 84 of (6, 6)
}

}  // namespace
