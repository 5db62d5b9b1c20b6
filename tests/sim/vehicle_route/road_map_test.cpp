#include "sim/vehicle_route/road_map.hpp"

#include <gtest/gtest.h>

#include "formats/save/game.hpp"
#include "road_city.hpp"
#include "sim/world/game_fields.hpp"

namespace {

namespace vr = sim::vehicle_route;
using sim::behaviour::Pos;

TEST(RoadMap, AvenuesFromTheCityRecord) {
  formats::save::game::GameState g;
  auto& c = g.city;
  c.v_46 = 4, c.v_4a = 3, c.v_4e = 14, c.v_52 = 12, c.v_56 = 26, c.v_5a = 21, c.v_5e = 38, c.v_62 = 28;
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
  m.bands[1] = sim::map::Band{3u << 1 | 1, 3};
  const auto rm = road_fx::road_map(m, {.river_row = 3});
  struct Case {
    Pos p;
    std::int32_t side;
  };
  for (const Case& c : {Case{{2, 15, 0, 0}, -1}, Case{{2, 16, 0, 0}, 0}, Case{{2, 18, 0, 0}, 0},
                        Case{{2, 19, 0, 0}, 1}, Case{{5, 20, 0, 0}, 1}, Case{{9, 20, 0, 0}, -1},
                        Case{{7, 20, 0, 0}, 0}, Case{{7, 34, 0, 0}, 1},
                        // A column beyond the river table uses row 127.
                        Case{{300, 635, 0, 0}, -1}, Case{{300, 636, 0, 0}, 0}, Case{{300, 638, 0, 0}, 0},
                        Case{{300, 639, 0, 0}, 1}})
    EXPECT_EQ(rm.side(c.p), c.side) << c.p.debug();
  EXPECT_TRUE(vr::near_river(rm, {2, 15, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {2, 19, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {2, 14, 0, 0}));
  EXPECT_FALSE(vr::near_river(rm, {2, 20, 0, 0}));
  EXPECT_TRUE(vr::near_river(rm, {7, 34, 0, 0}));  // the bend's rows 15..34
  // An avenue row just north of the river widens the band by one row.
  auto rows = rm;
  rows.avenue_rows[0] = 2;
  EXPECT_TRUE(vr::near_river(rows, {2, 14, 0, 0}));
  rows.avenue_rows[1] = 4;
  EXPECT_TRUE(vr::near_river(rows, {2, 20, 0, 0}));
}

TEST(RoadMap, ArrivalPairs) {
  sim::map::Map m = road_fx::road_city();
  // A row of lane tiles of kinds 0..3, 8..11 and 20 at y = 7 (inside blocks).
  const std::uint8_t kinds[] = {0, 1, 2, 3, 8, 9, 10, 11, 20};
  for (std::int32_t i = 0; i < 9; ++i)
    for (std::int32_t y : {7, 8}) {
      auto t = m.tile_mut(6 + i, y);
      t.tile->kind = 0;
      t.tile->street_kind = kinds[i];
      *t.kind = {0, kinds[i]};
    }
  auto rm = road_fx::road_map(m, {});
  auto arrived = [&](std::int32_t ci, std::int32_t ti) {
    Pos c{static_cast<std::int16_t>(6 + ci), 7, 10, 10};
    return vr::at_dest(rm, c, Pos{static_cast<std::int16_t>(6 + ti), 7, 30, 30});
  };
  // (c's kind, t's kind) pairs that arrive, by lane class.
  for (std::int32_t a = 0; a < 9; ++a)
    for (std::int32_t b = 0; b < 9; ++b) {
      if (std::abs(a - b) != 1) continue;
      const std::int32_t ka = kinds[a], kb = kinds[b];
      auto cls = [](std::int32_t k) { return k == 20 ? -1 : k & 3; };
      const bool want = cls(ka) >= 0 && cls(kb) >= 0 && (cls(ka) ^ 1) == cls(kb);
      EXPECT_EQ(arrived(a, b), want) << ka << " " << kb;
    }
  // Same tile: the offsets are taken from t.
  Pos c{6, 7, 10, 10};
  EXPECT_TRUE(vr::at_dest(rm, c, Pos{6, 7, 30, 40}));
  EXPECT_EQ(c, (Pos{6, 7, 30, 40}));
  // Vertical neighbours pair too; diagonal ones never.
  auto t = m.tile_mut(7, 8);
  t.tile->street_kind = 0;
  *t.kind = {0, 0};
  c = Pos{7, 7, 0, 0};  // kind 1 over kind 0
  EXPECT_TRUE(vr::at_dest(rm, c, Pos{7, 8, 0, 0}));
  c = Pos{6, 7, 0, 0};
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{7, 8, 0, 0}));
  // Inside an avenue band nothing pairs.
  rm.avenue_cols[0] = 1;
  c = Pos{6, 7, 0, 0};
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{7, 7, 0, 0}));
  // Off the map: none.
  c = Pos{-1, 7, 0, 0};
  EXPECT_FALSE(vr::at_dest(rm, c, Pos{0, 7, 0, 0}));
}

}  // namespace
