// The synthetic street city: its grid, its population, and that it is a
// saved game that reads back byte for byte.
#include "synth/street_city.hpp"

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "formats/save/write.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/civilian.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"

namespace {

namespace fs = formats::save;
using sim::vehicles::vehicle_route::NO_AVENUE;

fs::Save street(std::size_t civilians, std::size_t cars) {
  synth::StreetSpec spec;
  spec.population = synth::StreetPopulation{civilians, cars, 5, 3, true};
  auto s = synth::make_street_save(spec);
  EXPECT_TRUE(s) << s.error().display();
  return std::move(*s);
}

TEST(StreetCity, IsASavedGameThatReadsBack) {
  const fs::Save s = street(50, 20);
  auto first = fs::write::save_file(s, std::nullopt);
  ASSERT_TRUE(first) << first.error().display();
  auto loaded = fs::parse_fan(*first);
  ASSERT_TRUE(loaded) << loaded.error().display();
  auto again = fs::write::save_file(loaded->first, loaded->second);
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *first);
  EXPECT_EQ(loaded->first.objects.chunk5.residents.size(), 50u);
  EXPECT_EQ(loaded->first.objects.chunk14.cars.size(), 20u);
}

TEST(StreetCity, GridOfStreetsJunctionsRiverAndRailway) {
  const fs::Save s = street(0, 0);
  const auto plan = synth::StreetPlan::of(40, 32);
  const sim::world::map::Map m = sim::world::map::Map::from_game(s.game);
  ASSERT_EQ(m.width, 40);
  ASSERT_EQ(m.height, 32);
  // Two-lane streets between the blocks, right-hand traffic, pavement on the
  // side away from the traffic.
  struct Lane {
    std::int16_t x, y;
    std::uint8_t kind;
    std::uint8_t pave_sx, pave_sy, road_sx, road_sy;
  };
  for (const Lane& l : {Lane{4, 7, synth::SOUTH, 10, 60, 60, 60}, Lane{5, 7, synth::NORTH, 80, 10, 30, 10},
                        Lane{6, 4, synth::WEST, 30, 10, 30, 60}, Lane{6, 5, synth::EAST, 30, 60, 30, 10}}) {
    EXPECT_EQ(m.tile(l.x, l.y)->street_kind, l.kind) << l.x << "," << l.y;
    EXPECT_TRUE(m.on_pavement(l.x, l.y, l.pave_sx, l.pave_sy)) << l.x << "," << l.y;
    EXPECT_FALSE(m.on_pavement(l.x, l.y, l.road_sx, l.road_sy)) << l.x << "," << l.y;
  }
  // Where four blocks meet, 2 x 2 junction tiles with the junction bit,
  // their corner's slot (41 corners a row) and the side their lane enters by.
  const std::uint32_t corner = 1 * 41 + 1;
  EXPECT_TRUE(s.game.city.slots[corner].has_value());
  struct Corner {
    std::int16_t x, y;
    std::uint32_t side;
  };
  for (const Corner& c : {Corner{4, 4, 1}, Corner{5, 4, 2}, Corner{5, 5, 3}, Corner{4, 5, 0}}) {
    const auto* j = m.tile(c.x, c.y);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->kind, 0);
    EXPECT_EQ(j->street_kind, synth::JUNCTION_KIND);
    EXPECT_NE(j->flags2c & 0x10, 0u);
    EXPECT_EQ(j->bits30, corner << 5 | c.side << 2) << c.x << "," << c.y;
  }
  // Crossings across both lanes of a street, without pavement.
  ASSERT_TRUE(plan.crossing_block(0, 5) && plan.crossing_block(1, 4));
  for (std::int16_t y : {24, 25}) EXPECT_EQ(m.tile(2, y)->street_kind, synth::CROSSING_EW);
  for (std::int16_t x : {4, 5}) EXPECT_EQ(m.tile(x, 22)->street_kind, synth::CROSSING_NS);
  EXPECT_FALSE(m.kind_has_pavement(synth::CROSSING_EW));
  EXPECT_TRUE(m.tile(1, 1)->is_building());
  // The river row: water, but for the avenue columns, whose lanes cross it.
  const std::int32_t ry = static_cast<std::int32_t>(plan.river * 5);
  EXPECT_EQ(m.tile(1, ry + 1)->kind, 12);
  EXPECT_EQ(m.tile(2 * 5 + 4, ry + 2)->kind, 12);
  const std::uint8_t avenue[5] = {synth::NORTH, synth::AVENUE_SOUTH, 0, synth::AVENUE_NORTH, synth::SOUTH};
  for (std::int32_t cx = 0; cx < 5; ++cx) {
    const auto* t = m.tile(3 * 5 + cx, ry + 2);
    if (cx == 2) {
      EXPECT_EQ(t->kind, 12);  // the median
      continue;
    }
    EXPECT_EQ(t->kind, 0);
    EXPECT_EQ(t->street_kind, avenue[cx]) << cx;
    EXPECT_EQ(m.tile(3 * 5 + cx, ry + 4)->street_kind, synth::JUNCTION_KIND);
  }
  // The route search's view: the avenue columns and the river's tile rows.
  const auto rm = sim::vehicles::vehicle_route::RoadMap::make(m, s.game);
  EXPECT_EQ(rm.avenue_cols,
            (sim::vehicles::vehicle_route::Avenues{3, 11, 19, 27, NO_AVENUE, NO_AVENUE, NO_AVENUE, NO_AVENUE}));
  for (std::int32_t a : rm.avenue_rows) EXPECT_EQ(a, NO_AVENUE);
  EXPECT_EQ(rm.river_first, ry);
  EXPECT_EQ(rm.river_last, ry + 4);
  EXPECT_EQ(s.game.chunk0.x, plan.railway);
  EXPECT_EQ(m.tile(static_cast<std::int32_t>(plan.railway * 5 + 1), 1)->kind, 13);
  EXPECT_EQ(m.blocks[plan.tram_row * 40].block_type, 34u);
  EXPECT_EQ(m.side(0, 0), -1);
  EXPECT_EQ(m.side(0, 31 * 5), 1);
}

// Houses and shops in alternating blocks; the shops are what a walker's
// destination search takes, each with the tile west of its block's centre
// as its main tile.
TEST(StreetCity, ShopsAreWalkersDestinations) {
  const fs::Save s = street(0, 0);
  sim::world::map::Map m = sim::world::map::Map::from_game(s.game);
  EXPECT_EQ(m.tile(1, 1)->kind, 1);
  EXPECT_EQ(m.tile(6, 1)->kind, 2);
  EXPECT_EQ(m.tile(7, 2)->main, (std::pair<std::int16_t, std::int16_t>{6, 2}));
  EXPECT_EQ(m.tile(6, 6)->kind, 1);
  m.doors.assign(8, {48, 48, 48, 48});
  for (std::uint32_t seed : {1u, 2u, 3u, 77u}) {
    sim::core::rng::GameRng rng{seed};
    const auto d = sim::people::pick_destination(m, rng, sim::world::Pos::centre(4, 7), 200);
    ASSERT_TRUE(d) << seed;
    EXPECT_EQ(m.tile(d->x, d->y)->kind, 2) << seed;
  }
}

TEST(StreetCity, PopulationStandsOnPavementAndLanes) {
  const fs::Save s = street(200, 40);
  const sim::world::map::Map m = sim::world::map::Map::from_game(s.game);
  for (const auto& r : s.objects.chunk5.residents) {
    const auto* c = std::get_if<formats::save::objects::Box<formats::save::objects::person::Civilian>>(&r.v);
    ASSERT_TRUE(c);
    const auto& p = (*c)->base.base.base.pos;
    EXPECT_TRUE(m.on_pavement(p.x, p.y, p.sx, p.sy)) << p.x << "," << p.y;
    ASSERT_TRUE((*c)->base.route);
    EXPECT_EQ((*c)->base.route->steps.size(), 2u);
  }
  for (const auto& car : s.objects.chunk14.cars) {
    const auto& p = car.base.base.pos;
    EXPECT_EQ(m.tile(p.x, p.y)->kind, 0);
    const std::uint8_t lane = m.tile(p.x, p.y)->street_kind;
    EXPECT_TRUE(lane == synth::SOUTH || lane == synth::CROSSING_NS) << int{lane};
    EXPECT_TRUE(p.sx == 24 || p.sx == 72);
    EXPECT_TRUE(car.base.drive_plan);
    ASSERT_GE(car.base.waypoints.size(), 3u);
    EXPECT_LE(car.base.waypoints.size(), 6u);
    for (std::size_t k = 0; k + 1 < car.base.waypoints.size(); ++k) EXPECT_EQ((*car.base.waypoints[k].f_08)[1], 0);
    EXPECT_EQ((*car.base.waypoints.back().f_08)[1], 1) << "the last drive point closes the route";
  }
  EXPECT_EQ(s.objects.chunk14.train.carriage_count, 2);
  EXPECT_TRUE(s.objects.chunk6.gang.gang.t1f_a.empty());
}

// The cars and trucks are seated as the lane refill seats them: their own
// tile and the street ahead in their lane slots, each slot's lanes counted
// once on its tile.
TEST(StreetCity, VehiclesHoldTheirLaneSlots) {
  const fs::Save s = street(0, 12);
  const sim::world::map::Map m = sim::world::map::Map::from_game(s.game);
  std::map<std::pair<int, int>, std::array<std::uint32_t, 4>> counted;
  auto count = [&](const formats::save::objects::vehicle::Vehicle& v) {
    const auto& p = v.base.pos;
    ASSERT_EQ(v.tiles.v[0].x, static_cast<std::uint16_t>(p.x));
    ASSERT_EQ(v.tiles.v[0].y, static_cast<std::uint16_t>(p.y));
    std::size_t filled = 0;
    for (std::size_t i = 0; i < v.tiles.v.size() && v.tiles.v[i].x != 0xFFFF; ++i, ++filled) {
      EXPECT_EQ(v.tiles.v[i].x, static_cast<std::uint16_t>(p.x));
      EXPECT_EQ(v.tiles.v[i].y, static_cast<std::uint16_t>(p.y + i));
      if (i >= std::max<std::size_t>(v.depth, 1)) continue;
      const std::uint32_t quads = v.tiles.v[i].bits[0] & 15u;
      EXPECT_NE(quads, 0u);
      for (std::uint32_t q = 0; q < 4; ++q)
        if (quads >> q & 1) ++counted[{p.x, p.y + static_cast<int>(i)}][q];
    }
    EXPECT_EQ(filled, std::min<std::size_t>(v.waypoints.size() + 1, 12));
    EXPECT_TRUE(v.depth == 5 || v.depth == 9);
  };
  for (const auto& car : s.objects.chunk14.cars) count(car.base);
  for (const auto& truck : s.objects.chunk14.trucks) count(truck.base);
  ASSERT_FALSE(counted.empty());
  // Quadrant bits 1, 2, 4, 8 keep their counters at bits 12, 16, 8, 20.
  constexpr int AT[4] = {12, 16, 8, 20};
  for (const auto& [xy, n] : counted)
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ((m.tile(xy.first, xy.second)->flags2c >> AT[q]) & 15, n[q]) << xy.first << "," << xy.second;
}

}  // namespace
