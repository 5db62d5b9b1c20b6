#include <gtest/gtest.h>

#include "sim/support/city_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"
#include "sim/vehicles/vehicle_stop.hpp"
#include "sim/vehicles/vehicle_leave/trims.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_slots_run.hpp"

namespace {

namespace vl = sim::vehicles::vehicle_leave;
namespace vs = sim::vehicles::vehicle::slots;
namespace vstop = sim::vehicles::vehicle_stop;
namespace city = formats::save::city;
using sim::world::Pos;
using sim::world::object::Class;
using sim::world::object::ObjId;

// A car on (3, 1) reserving (3, 1) and (4, 1) in the upper lane, heading
// for (6, 1); slot 0 of the store is a plain object.
sim::world::World car_world() {
  auto w = city_fx::city_of(2, 1);
  auto car = world_fx::obj(Class::Car);
  auto& v = *car.data.vehicle();
  v.base.pos = {3, 1, 10, 20};
  v.pos = {6, 1, 48, 48};
  v.tiles[0] = {3, 1, {5, 0}};
  v.tiles[1] = {4, 1, {5, 0}};
  v.depth = 2;
  w.objects = sim::world::object_store::ObjectStore({world_fx::obj(Class::Plain), std::move(car)});
  return w;
}

std::array<std::uint8_t, 3>& street(sim::world::World& w, std::uint32_t x, std::uint32_t y) {
  return std::get<city::body::Kind0>(city_fx::tile(w, x, y).body).bits_2c;
}

// The car's reservations as its driving leaves them on a map.
void reserve(const sim::world::World& w, sim::world::map::Map& m) {
  const auto& o = w.objects[1];
  const auto set = sim::vehicles::vehicle_slots_run::load_slots(*o.data.vehicle(), o.links, m, {});
  vs::count_slots(set, m, true);
  vs::slot0_take(set, Pos::at(3, 1, 10, 20), {}, m);
  m.tile_mut(6, 1).tile->flags2c |= 0x60;
}

TEST(LeaveMap, ReleasesTheMarksAndKeepsTheRecord) {
  auto w = car_world();
  auto m = sim::world::map::Map::from_world(w);
  const auto clean = m;
  reserve(w, m);
  ASSERT_NE(m, clean);
  const auto record = w.objects[1];
  vl::leave_on_map(w, 1, std::nullopt, m);
  EXPECT_EQ(m, clean);
  EXPECT_EQ(w.objects[1], record);
  // Other objects and slots outside the store are left alone.
  reserve(w, m);
  const auto held = m;
  vl::leave_on_map(w, 0, std::nullopt, m);
  vl::leave_on_map(w, 7, std::nullopt, m);
  EXPECT_EQ(m, held);
}

TEST(LeaveMap, WeekMapReleasesLeaversAndAppliesMarks) {
  auto w = car_world();
  street(w, 3, 1)[1] = 0x10;  // quadrant 1 counted once
  street(w, 4, 1)[1] = 0x21;  // quadrant 1 twice, quadrant 4 once
  street(w, 3, 1)[0] = 0x05;
  w.retired_vehicles = {1};
  w.vehicle_places = {{0, 0x80, 8, 2}, {0, 0x80, -1, 2}};
  const auto m = vl::week_map(w);
  EXPECT_EQ(m.tile(3, 1)->flags2c, 0u);
  EXPECT_EQ(m.tile(4, 1)->flags2c, 0x1000u);
  EXPECT_EQ(m.tile(8, 2)->flags2c, 0x80u);
  EXPECT_EQ(w.retired_vehicles.size(), 1u) << "the list is not drained";

  vl::WeekMapCache cache;
  const auto* first = &cache.get(w);
  EXPECT_EQ(*first, m);
  // Asked again without changes: the kept map, marks applied without a rebuild.
  cache.map->tiles[0].overlay = 99;  // a rebuild would lose this
  w.vehicle_places.push_back({0, 0x80, 9, 2});
  const auto& again = cache.get(w);
  EXPECT_EQ(&again, first);
  EXPECT_EQ(again.tiles[0].overlay, 99);
  EXPECT_EQ(again.tile(9, 2)->flags2c, 0x80u);
  EXPECT_EQ(cache.marks.size(), 3u);
  // A changed block, a drained mark list or a written leaver rebuilds.
  for (int change = 0; change < 3; ++change) {
    cache.map->tiles[0].overlay = 99;
    if (change == 0) city_fx::tile(w, 0, 0);
    if (change == 1) w.vehicle_places.clear();
    if (change == 2) w.objects.get_mut(1);
    EXPECT_EQ(cache.get(w).tiles[0].overlay, vl::week_map(w).tiles[0].overlay) << change;
    EXPECT_EQ(cache.get(w), vl::week_map(w)) << change;
  }
}

// The lent week map is the week map, and its marks are the tiles whose
// flags changed, once each in tile order, whatever order they were written in.
TEST(LeaveMap, LentWeekMapAndTheTilesItChanged) {
  auto w = car_world();
  street(w, 3, 1)[1] = 0x10;
  w.retired_vehicles = {1};
  w.vehicle_places = {{0, 0x80, 8, 2}};
  // Each loan against week_map, each mark list against a walk of every tile.
  sim::core::EnvCell::Force check(sim::world::map::MAPCACHE_VERIFY, true);
  std::uint32_t a = 0, b = 0;
  {
    const auto week = vl::lend_week_map(w);
    EXPECT_EQ(*week, vl::week_map(w));
    a = week->tile(2, 0)->flags2c;
    b = week->tile(9, 1)->flags2c;
    week->tile_mut(9, 1).tile->flags2c |= 0x200;
    week->tile_mut(2, 0).tile->flags2c = a ^ 0x400;
    week->tile_mut(9, 1).tile->flags2c &= ~1u;
    const std::uint32_t held = week->tile(5, 0)->flags2c;
    week->tile_mut(5, 0).tile->flags2c = held ^ 1;
    week->tile_mut(5, 0).tile->flags2c = held;  // back to what it held: no mark
    EXPECT_EQ(week.record_marks(w), 2u);
  }
  const std::uint32_t b2 = (b | 0x200) & ~1u, a2 = a ^ 0x400;
  ASSERT_EQ(w.vehicle_places.size(), 3u);
  EXPECT_EQ(w.vehicle_places[1], (sim::world::TileMark{a & ~a2, a2 & ~a, 2, 0}));
  EXPECT_EQ(w.vehicle_places[2], (sim::world::TileMark{b & ~b2, b2 & ~b, 9, 1}));
  // The next loans: the new marks, a stamped block, with and without the leaver's release.
  city_fx::tile(w, 0, 0).base.overlay ^= 1;
  EXPECT_EQ(*vl::lend_week_map(w), vl::week_map(w));
  auto plain = sim::world::map::Map::from_world(w);
  for (const auto& m : w.vehicle_places) plain.tile_mut(m.x, m.y).tile->flags2c = (plain.tile(m.x, m.y)->flags2c & ~m.clear) | m.set;
  EXPECT_EQ(*vl::lend_week_map(w, false), plain);
  EXPECT_EQ(vl::lend_week_map(w).record_marks(w), 0u);
}

TEST(LeaveMap, TrimLowersCountersToTheVehiclesPresent) {
  auto w = car_world();
  street(w, 3, 1) = {0, 0x32, 0x07};  // upper left 3, upper right 2, lower right 7
  street(w, 4, 1) = {0, 0x11, 0};     // already what the car reserves
  street(w, 9, 4) = {0, 0x00, 0x40};  // nobody's
  EXPECT_EQ(vl::trim_lane_counts(w), 2u);
  EXPECT_EQ(street(w, 3, 1), (std::array<std::uint8_t, 3>{0, 0x11, 0}));
  EXPECT_EQ(street(w, 4, 1), (std::array<std::uint8_t, 3>{0, 0x11, 0}));
  EXPECT_EQ(street(w, 9, 4), (std::array<std::uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(vl::trim_lane_counts(w), 0u) << "never raised";

  // A car standing at its stop keeps nothing.
  auto& v = *w.objects.get_mut(1)->data.vehicle();
  v.waypoints.resize(1);
  v.waypoints[0].head.kind = 2;
  v.waypoints[0].f_08 = std::array<std::uint8_t, 2>{0, 0};
  street(w, 3, 1)[0] = 0x80;
  EXPECT_EQ(vl::trim_lane_counts(w), 2u);
  EXPECT_EQ(street(w, 4, 1), (std::array<std::uint8_t, 3>{0, 0, 0}));
}

TEST(LeaveMap, OrphanCountersAreCleared) {
  auto w = car_world();
  street(w, 3, 1) = {0, 0x32, 0x07};
  street(w, 9, 4) = {0x80, 0x00, 0x40};
  street(w, 8, 4) = {0x80, 0x00, 0x00};
  EXPECT_EQ(vl::clear_orphan_lanes(w), 1u);
  EXPECT_EQ(street(w, 3, 1), (std::array<std::uint8_t, 3>{0, 0x32, 0x07}));
  EXPECT_EQ(street(w, 9, 4), (std::array<std::uint8_t, 3>{0x80, 0, 0}));
}

sim::world::map::Map stop_map() {
  auto w = city_fx::city_of(2, 1);
  return sim::world::map::Map::from_world(w);
}

sim::world::Waypoint stop_wait(std::uint8_t ticks) { return {Pos::at(3, 1, 10, 20), 2, 1, ticks, 0, 0}; }

TEST(StopStep, TakingTheStopAndWaiting) {
  auto m = stop_map();
  sim::vehicles::vehicle_move::Mover mv;
  mv.flags = 4 | 2;  // plan flag, a script running
  mv.waypoints = {stop_wait(10)};
  vs::SlotSet set;
  set.slots[0] = {5, 3, 1, true};
  set.depth = 1;
  vs::count_slots(set, m, true);
  m.tile_mut(3, 1).tile->flags2c |= 0x60;
  std::uint8_t result = 7;
  const auto r = vstop::stop_step(mv, Pos::at(3, 1, 10, 20), set, m, 0, result, true, 4, 3, 55);
  EXPECT_EQ(r, vstop::APPENDED | vstop::ARRIVED);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(m.tile(3, 1)->flags2c, 0x80u);
  ASSERT_EQ(mv.waypoints.size(), 2u);
  EXPECT_EQ(mv.waypoints[0].b9, 7);
  EXPECT_EQ(mv.waypoints[1], (sim::world::Waypoint{Pos::at(3, 1, 10, 20), 3, 0, 0, 0, 0}));
  EXPECT_EQ(mv.flags, 4u);

  // Standing on the stop: nothing is released again; the wait counts down.
  std::uint8_t again = 7;
  EXPECT_EQ(vstop::stop_step(mv, Pos::at(3, 1, 10, 20), set, m, 0, again, true, 4, 3, 55), 0u);
  EXPECT_EQ(again, 7);
  EXPECT_EQ(mv.waypoints[0].b9, 4);

  // Without the plan flag the vehicle has not arrived; flag bit 6 keeps it too.
  for (std::uint32_t flag_word : {0u, 0x40u}) {
    auto m2 = stop_map();
    sim::vehicles::vehicle_move::Mover p;
    p.flags = flag_word ? 4 : 0;
    p.waypoints = {stop_wait(10)};
    vs::SlotSet s2;
    std::uint8_t res = 1;
    EXPECT_EQ(vstop::stop_step(p, Pos::at(3, 1, 10, 20), s2, m2, flag_word, res, false, 4, 1, 5) & vstop::ARRIVED,
              0u);
    EXPECT_EQ(m2.tile(3, 1)->flags2c, 0x80u);
  }
}

TEST(StopStep, DrivingOnOnceTheLaneIsFree) {
  for (bool taken : {false, true}) {
    auto m = stop_map();
    auto& t = *m.tile_mut(3, 1).tile;
    t.flags2c = 0x80;
    t.street_kind = 1;  // stop quadrants 9: upper left and lower left
    if (taken) t.flags2c |= 1u << 20;  // a reservation of the lower left
    sim::vehicles::vehicle_move::Mover mv;
    mv.flags = 2;
    mv.flags2 = 2;
    const sim::world::Waypoint next{Pos::at(3, 4, 10, 20), 0, 0, 0, 0, 1};
    mv.waypoints = {stop_wait(0), next};
    vs::SlotSet set;
    std::uint8_t result = 7;
    const auto r = vstop::stop_step(mv, Pos::at(3, 1, 10, 20), set, m, 0, result, false, 0, 1, 55);
    EXPECT_EQ(set.slots[0], (vs::Slot{9, 3, 1, true}));
    if (taken) {
      EXPECT_EQ(r, 0u);
      EXPECT_EQ(mv.waypoints.size(), 2u);
      EXPECT_EQ(mv.flags, 0u);
      EXPECT_EQ(m.tile(3, 1)->flags2c & 0x80, 0x80u);
    } else {
      EXPECT_EQ(r, vstop::LEFT | 55u);
      EXPECT_EQ(vstop::pass_of(r), 55);
      EXPECT_EQ(mv.waypoints, std::vector<sim::world::Waypoint>{next});
      EXPECT_EQ(mv.wait, 32);
      EXPECT_EQ(mv.flags | mv.flags2, 0u);
      EXPECT_EQ(m.tile(3, 1)->flags2c, 9u | 1u << 12 | 1u << 20);
    }
  }
  // Not a waiting stop: the script bit of flags2 goes and nothing else happens.
  auto m = stop_map();
  m.tile_mut(3, 1).tile->flags2c = 0x80;
  sim::vehicles::vehicle_move::Mover mv;
  mv.flags2 = 2;
  mv.waypoints = {{Pos::at(3, 1, 10, 20), 2, 0, 0, 0, 0}};
  vs::SlotSet set;
  std::uint8_t result = 7;
  EXPECT_EQ(vstop::stop_step(mv, Pos::at(3, 1, 10, 20), set, m, 0, result, false, 0, 1, 55), 0u);
  EXPECT_EQ(mv.flags2, 0u);
  // No waypoints: the pass-through value comes back.
  mv.waypoints.clear();
  EXPECT_EQ(vstop::pass_of(vstop::stop_step(mv, Pos::at(3, 1, 10, 20), set, m, 0, result, false, 0, 1, -3)), -3);
}

}  // namespace
