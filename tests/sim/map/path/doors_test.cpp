#include "sim/map/path/doors.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "street_city.hpp"
#include "street_fx.hpp"

namespace {

using sim::world::Pos;
using sim::map::path::Xy;

void set_kind(sim::world::map::Map& m, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t sub44 = 0) {
  auto t = m.tile_mut(x, y);
  t.tile->kind = kind;
  t.tile->sub44 = sub44;
  if (t.kind) t.kind->kind = kind;
}

TEST(DoorScan, TriesTheSidesFromADrawnStart) {
  // A house of type 1 at (1, 1) with streets on all four sides.
  auto m = street_fx::draw({"SSS..", "SBS..", "SSS.."});
  for (std::uint32_t seed = 0; seed < 16; ++seed) {
    sim::core::rng::GameRng rng{seed}, check{seed};
    Pos p{1, 1, 0, 0};
    ASSERT_TRUE(sim::map::path::door_scan(m, rng, p, 1, 1));
    const std::uint32_t side = check.next() & 3;
    const auto d2 = static_cast<std::int8_t>(check.next() % 12);
    const Pos want[4] = {{0, 1, static_cast<std::int8_t>(92 - d2), 48},
                         {1, 2, 48, static_cast<std::int8_t>(4 + d2)},
                         {1, 0, 48, static_cast<std::int8_t>(92 - d2)},
                         {2, 1, static_cast<std::int8_t>(4 + d2), 48}};
    EXPECT_EQ(p, want[side]) << seed;
    EXPECT_EQ(rng, check);
  }
  // No door (type 0, all 255) or a type beyond the table: one draw, false.
  for (std::uint16_t type : {0, 9}) {
    sim::core::rng::GameRng rng{3};
    Pos p{1, 1, 0, 0};
    EXPECT_FALSE(sim::map::path::door_scan(m, rng, p, type, 1));
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{3}, rng), 1);
    EXPECT_EQ(p, (Pos{1, 1, 0, 0}));
  }
  // The mask must share a bit with the street's flags28; pavement is needed.
  auto roads = street_fx::draw({"RRR..", "RBX..", "RXR.."});
  sim::core::rng::GameRng rng{3};
  Pos p{1, 1, 0, 0};
  EXPECT_FALSE(sim::map::path::door_scan(roads, rng, p, 1, 1));
  EXPECT_TRUE(sim::map::path::door_scan(roads, rng, p, 1, 2));
}

TEST(DoorScan, DrawSites) {
  auto m = street_fx::draw({"SSS..", "SBS..", "SSS.."});
  sim::core::rng::GameRng rng{1};
  Pos p{1, 1, 0, 0};
  const auto sites = street_fx::draw_sites([&] { sim::map::path::door_scan(m, rng, p, 1, 1); });
  EXPECT_EQ(sites, (std::vector<std::string>{"sim/map/path/doors.cpp", "sim/map/path/doors.cpp"}));
}

TEST(DoorStep, ModesRingWalkAndCentreCells) {
  auto m = street_fx::street_city();
  // A kind-1 house without doors: walkers search the rings around it for a
  // tile with a door (the first is (6, 8), one ring down); vehicles do not.
  set_kind(m, 6, 7, 1);
  m.tile_mut(6, 7).tile->building_type = 0;
  sim::core::rng::GameRng rng{5};
  Pos walker{6, 7, 48, 48};
  EXPECT_TRUE(sim::map::path::door_step(m, rng, walker, 1));
  EXPECT_TRUE((walker.x == 5 && walker.y == 8) || (walker.x == 6 && walker.y == 9)) << walker.debug();
  Pos driver{6, 7, 48, 48};
  const sim::core::rng::GameRng before = rng;
  EXPECT_FALSE(sim::map::path::door_step(m, rng, driver, 2));
  EXPECT_EQ(street_fx::draws_between(before, rng), 1);
  EXPECT_EQ(driver, (Pos{6, 7, 48, 48}));
  // A block centre stands for its west neighbour (not kind 2).
  Pos centre{12, 7, 48, 48};
  EXPECT_TRUE(sim::map::path::door_step(m, rng, centre, 2));
  EXPECT_EQ(centre.x, 10);  // the west neighbour (11, 7) opens onto x = 10
  // Street tiles and off-map positions have no door.
  Pos street{5, 7, 48, 48};
  EXPECT_FALSE(sim::map::path::door_step(m, rng, street, 1));
  Pos off{-3, 7, 48, 48};
  EXPECT_FALSE(sim::map::path::door_step(m, rng, off, 1));
}

TEST(DoorStep, CentreCellOfKindTwoUsesItsMainTile) {
  auto m = street_fx::street_city();
  set_kind(m, 7, 7, 2);
  m.tile_mut(7, 7).tile->main = {8, 6};
  sim::core::rng::GameRng rng{5};
  Pos p{7, 7, 48, 48};
  ASSERT_TRUE(sim::map::path::door_step(m, rng, p, 2));
  EXPECT_TRUE((p.x == 9 && p.y == 6) || (p.x == 8 && p.y == 5));
  // A main tile off the map: no door.
  m.tile_mut(7, 7).tile->main = {-5, 6};
  Pos q{7, 7, 48, 48};
  EXPECT_FALSE(sim::map::path::door_step(m, rng, q, 2));
  EXPECT_FALSE(sim::map::path::pos_has_door(m, 7, 7));
}

TEST(Doors, PosHasDoorAndHasDoorStreet) {
  auto m = street_fx::street_city();
  EXPECT_TRUE(sim::map::path::pos_has_door(m, 6, 6));
  EXPECT_TRUE(sim::map::path::has_door_street(m, 6, 6));
  // The centre cell's own sides touch only houses; its substitute has doors.
  EXPECT_TRUE(sim::map::path::pos_has_door(m, 7, 7));
  EXPECT_FALSE(sim::map::path::has_door_street(m, 7, 7));
  EXPECT_FALSE(sim::map::path::pos_has_door(m, 5, 6));   // a street
  EXPECT_FALSE(sim::map::path::pos_has_door(m, -1, 6));  // off the map
  m.tile_mut(6, 6).tile->building_type = 40;        // beyond the door table
  EXPECT_FALSE(sim::map::path::has_door_street(m, 6, 6));
}

TEST(Anchors, ByKind) {
  auto m = street_fx::street_city();
  // Kind 8, building 3, in block (1, 1): cells (6, 8), (8, 6) and the border
  // tile (5, 9) turned into a building tile.
  set_kind(m, 8, 6, 8, 3);
  set_kind(m, 6, 8, 8, 3);
  set_kind(m, 5, 9, 8, 3);
  set_kind(m, 7, 6, 8, 4);
  // An inner cell: the inner candidate with a door, smallest x first.
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 8, 6, 3), (Xy{6, 8}));
  EXPECT_EQ(sim::map::path::tile_anchor(m, 8, 6), (Xy{6, 8}));
  // A border cell: the first kind-8 tile of the building in column order.
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 5, 9, 3), (Xy{5, 9}));
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 5, 9, 4), (Xy{7, 6}));
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 5, 9, 9), (Xy{10, 10}));  // none: the block's far corner
  // The override map moves the start tile; a target off the map is no override.
  m.set_own_xy(7, 6, 8, 6);
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 7, 6, 3), (Xy{6, 8}));
  m.own_xy[*m.index(7, 6)] = {500, 6};
  EXPECT_EQ(sim::map::path::kind8_anchor(m, 7, 6, 4), (Xy{7, 6}));
  // Kinds 6 and 7 among the inner cells.
  set_kind(m, 6, 7, 7, 2);
  set_kind(m, 8, 8, 7, 2);
  EXPECT_EQ(sim::map::path::kind67_anchor(m, 8, 8, 7, 2), (Xy{6, 7}));
  EXPECT_EQ(sim::map::path::kind67_anchor(m, 8, 8, 7, 5), (Xy{10, 10}));
  EXPECT_EQ(sim::map::path::kind67_anchor(m, 5, 8, 7, 2), (Xy{10, 10}));  // not an inner cell
  set_kind(m, 6, 6, 6, 1);
  EXPECT_EQ(sim::map::path::tile_anchor(m, 6, 6), (Xy{6, 6}));
  EXPECT_EQ(sim::map::path::kind67_anchor(m, 8, 8, 6, 9), (Xy{6, 6}));  // kind 6 ignores the number
  m.doors.clear();
  EXPECT_EQ(sim::map::path::tile_anchor(m, 8, 8), (Xy{8, 8}));
  // Kinds 3 and 9 follow their anchor.
  set_kind(m, 12, 12, 3);
  m.tile_mut(12, 12).tile->anchor = sim::world::map::TilePos{11, 11};
  EXPECT_EQ(sim::map::path::tile_anchor(m, 12, 12), (Xy{11, 11}));
  EXPECT_EQ(sim::map::path::tile_anchor(m, -4, 2), (Xy{-4, 2}));
}

TEST(StreetSpotFar, AcrossTheRoad) {
  auto m = street_fx::street_city();
  // House (6, 6): its doors open onto x = 5 (cell 0) or y = 5 (row cell 0).
  for (std::uint32_t seed = 0; seed < 12; ++seed) {
    sim::core::rng::GameRng rng{seed};
    Pos p{6, 6, 48, 48};
    ASSERT_TRUE(sim::map::path::street_spot_far(m, rng, p));
    if (p.y == 6) {
      EXPECT_EQ(p.x, 4);  // mirrored across to the west half of the road
      EXPECT_LT(p.sx, 48);
    } else {
      EXPECT_EQ(p.y, 4);
      EXPECT_EQ(p.x, 6);
    }
  }
  sim::core::rng::GameRng rng{1};
  Pos none{5, 5, 48, 48};
  EXPECT_FALSE(sim::map::path::street_spot_far(m, rng, none));
  EXPECT_EQ(none, (Pos{5, 5, 48, 48}));
}

}  // namespace
