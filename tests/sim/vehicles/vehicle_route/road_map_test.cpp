#include "sim/vehicles/vehicle_route/road_map.hpp"

#include <gtest/gtest.h>

#include <set>

#include "formats/save/game.hpp"
#include "road_city.hpp"
#include "sim/world/game_fields.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;

TEST(RoadMap, AvenuesFromTheCityRecord) {
  formats::save::game::GameState g;
  auto& c = g.city;
  c.avenue0_column = 4, c.avenue0_row = 3, c.avenue1_column = 14, c.avenue1_row = 12;
  c.avenue2_column = 26, c.avenue2_row = 21, c.avenue3_column = 38, c.avenue3_row = 28;
  c.pairs = {{44, 40}, {50, 45}};
  sim::world::game_fields::river_word(g) = 80u | 84u << 16;
  auto m = road_fx::road_city();
  const auto rm = vr::RoadMap::make(m, g);
  EXPECT_EQ(rm.avenue_cols, (vr::Avenues{4, 14, 26, 38, 44, 50, vr::NO_AVENUE, vr::NO_AVENUE}));
  EXPECT_EQ(rm.avenue_rows, (vr::Avenues{3, 12, 21, 28, 40, 45, vr::NO_AVENUE, vr::NO_AVENUE}));
  EXPECT_EQ(rm.river_first, 80);
  EXPECT_EQ(rm.river_last, 84);
  // Avenue bands are the five tiles of the block; "none" matches no tile.
  EXPECT_TRUE(rm.in_avenue_col(20));
  EXPECT_TRUE(rm.in_avenue_col(24));
  EXPECT_FALSE(rm.in_avenue_col(25));
  EXPECT_FALSE(rm.in_avenue_row(0));
  EXPECT_TRUE(rm.in_avenue_row(15));
  // At most four extra pairs are read.
  c.pairs.assign(6, {7, 7});
  const auto six = vr::RoadMap::make(m, g);
  EXPECT_EQ(six.avenue_cols[7], 7);
}

TEST(RoadMap, AvenueTableSelectorAboveOneIsAFault) {
  std::array<vr::AvenuePair, 4> base{};
  EXPECT_DEATH(vr::avenue_table(base, {}, 0, 2), "avenue selector");
}

TEST(RoadMap, RiverSidesAndNearRiver) {
  auto m = road_fx::road_city({.width = 8, .height = 8, .river_row = 3});
  // Column 1 bends: three rows down (d = 3) at block row 3.
  m.bands[1] = sim::world::map::Band{3u << 1 | 1, 3};
  // Column 2 bends two rows up (d = -2) at block row 5; column 3 holds a
  // change of 2 without the bend flag.
  m.bands[2] = sim::world::map::Band{5u << 1 | 1, -2};
  m.bands[3] = sim::world::map::Band{4u << 1, 2};
  const auto rm = road_fx::road_map(m, {.river_row = 3});
  struct Case {
    Pos p;
    std::int32_t side;
  };
  for (const Case& c : {Case{{2, 15, 0, 0}, -1}, Case{{2, 16, 0, 0}, 0}, Case{{2, 18, 0, 0}, 0},
                        Case{{2, 19, 0, 0}, 1}, Case{{5, 20, 0, 0}, 1}, Case{{9, 20, 0, 0}, -1},
                        Case{{7, 20, 0, 0}, 0}, Case{{7, 34, 0, 0}, 1}, Case{{5, 15, 0, 0}, -1},
                        Case{{7, 33, 0, 0}, 0},
                        // Stepping north: x mod 5 = 0 is north, 4 south inside the bend's rows 16..28.
                        Case{{10, 15, 0, 0}, -1}, Case{{10, 16, 0, 0}, -1}, Case{{14, 16, 0, 0}, 1},
                        Case{{12, 28, 0, 0}, 0}, Case{{14, 28, 0, 0}, 1}, Case{{12, 29, 0, 0}, 1},
                        Case{{10, 29, 0, 0}, 1},
                        // No bend flag: the change is not looked at.
                        Case{{16, 20, 0, 0}, -1}, Case{{16, 21, 0, 0}, 0}, Case{{16, 23, 0, 0}, 0},
                        Case{{16, 24, 0, 0}, 1},
                        // A column beyond the river table uses row 127.
                        Case{{300, 635, 0, 0}, -1}, Case{{300, 636, 0, 0}, 0}, Case{{300, 638, 0, 0}, 0},
                        Case{{300, 639, 0, 0}, 1}})
    EXPECT_EQ(rm.side(c.p), c.side) << c.p.debug();
  EXPECT_TRUE(vr::near_river(rm, {2, 15, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {2, 19, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {2, 14, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {2, 20, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {7, 34, 0, 0}));  // the bend's rows 15..34
  EXPECT_FALSE(vr::near_river(rm, {7, 35, 0, 0}));
  // A northward change spans rows 5(r + d) .. 5r + 4.
  EXPECT_FALSE(vr::near_river(rm, {12, 14, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {12, 15, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {12, 29, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {12, 30, 0, 0}));
  // The change counts here without the bend flag.
  EXPECT_FALSE(vr::near_river(rm, {16, 19, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {16, 34, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {16, 35, 0, 0}));
  // Beyond the table: row 127.
  EXPECT_FALSE(vr::near_river(rm, {300, 634, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {300, 635, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {300, 639, 0, 0}));
  // An avenue row just north of the river widens the band by one row.
  auto rows = rm;
  rows.avenue_rows[0] = 2;
  EXPECT_TRUE(vr::near_river(rows, {2, 14, 0, 0}));
  rows.avenue_rows[1] = 4;
  EXPECT_TRUE(vr::near_river(rows, {2, 20, 0, 0}));
}

TEST(RoadMap, ArrivalPairs) {
  // The lane pairs that count as arrived, (c's kind, t's kind).
  const std::set<std::pair<int, int>> pairs{{0, 1},  {0, 9},  {8, 1},  {8, 9},  {1, 0},  {1, 8},  {9, 0},  {9, 8},
                                            {2, 3},  {2, 11}, {10, 3}, {10, 11}, {3, 2}, {3, 10}, {11, 2}, {11, 10}};
  const int kinds[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 16, 20, 37, 54, 55};
  sim::world::map::Map m = road_fx::road_city();
  const auto rm = road_fx::road_map(m, {});
  for (int a : kinds)
    for (int b : kinds) {
      // Side by side along x (tiles 6 and 7 of row 7) and along y (rows 7 and 8 of column 12).
      road_fx::put_street(m, 6, 7, static_cast<std::uint8_t>(a));
      road_fx::put_street(m, 7, 7, static_cast<std::uint8_t>(b));
      road_fx::put_street(m, 12, 7, static_cast<std::uint8_t>(a));
      road_fx::put_street(m, 12, 8, static_cast<std::uint8_t>(b));
      const bool want = pairs.contains({a, b});
      Pos c{6, 7, 10, 10};
      EXPECT_EQ(vr::at_dest(rm, c, Pos{7, 7, 30, 30}), want) << a << " " << b;
      EXPECT_EQ(c, (Pos{6, 7, 10, 10})) << "a neighbour keeps its offsets";
      c = Pos{12, 7, 10, 10};
      EXPECT_EQ(vr::at_dest(rm, c, Pos{12, 8, 30, 30}), want) << a << " " << b << " along y";
    }
  road_fx::put_street(m, 6, 7, 0);
  road_fx::put_street(m, 7, 7, 1);
  road_fx::put_street(m, 7, 8, 1);
  // Same tile: the offsets are taken from t, whatever the tile.
  Pos c{6, 7, 10, 10};
  EXPECT_TRUE(vr::at_dest(rm, c, Pos{6, 7, 30, 40}));
  EXPECT_EQ(c, (Pos{6, 7, 30, 40}));
  c = Pos{2, 2, 0, 0};
  EXPECT_TRUE(vr::at_dest(rm, c, Pos{2, 2, 5, 6}));
  // Diagonal neighbours and tiles two apart never arrive.
  c = Pos{6, 7, 0, 0};
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{7, 8, 0, 0}));
  road_fx::put_street(m, 8, 7, 1);
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{8, 7, 0, 0}));
  // A band of either tile on either axis stops the pair: column 7 is in
  // avenue column 1 (tiles 5..9), row 7 in avenue row 1.
  struct Band {
    std::int32_t col, row;
    bool want;
  } bands[] = {{vr::NO_AVENUE, vr::NO_AVENUE, true}, {1, vr::NO_AVENUE, false}, {vr::NO_AVENUE, 1, false},
               {2, vr::NO_AVENUE, true}, {vr::NO_AVENUE, 2, true}};
  for (const Band& b : bands) {
    auto banded = rm;
    banded.avenue_cols[7] = b.col;
    banded.avenue_rows[7] = b.row;
    // Tile 4 lies outside column band 1, tile 5 inside it.
    road_fx::put_street(m, 4, 7, 0);
    road_fx::put_street(m, 5, 7, 1);
    c = Pos{4, 7, 0, 0};
    EXPECT_EQ(vr::at_dest(banded, c, Pos{5, 7, 0, 0}), b.want) << b.col << " " << b.row;
    c = Pos{5, 7, 0, 0};
    EXPECT_EQ(vr::at_dest(banded, c, Pos{4, 7, 0, 0}), b.want) << b.col << " " << b.row << " reversed";
  }
  // Off the map: none.
  c = Pos{-1, 7, 0, 0};
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{0, 7, 0, 0}));
}

}  // namespace
