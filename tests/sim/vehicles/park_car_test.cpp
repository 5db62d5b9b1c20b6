#include <gtest/gtest.h>

#include "../vehicles/vehicle_route/road_city.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace world_fx;
namespace vehicle = formats::save::objects::vehicle;
using sim::vehicles::park_car::park_car;

constexpr ObjId CAR = 1;

vehicle::Waypoint saved(std::int16_t x, std::int16_t y, std::uint8_t kind, std::int8_t dx, std::int8_t dy) {
  vehicle::Waypoint s;
  s.head.pos = {x, y, 48, 48};
  s.head.kind = kind;
  s.head.dx = static_cast<std::uint8_t>(dx);
  s.head.dy = static_cast<std::uint8_t>(dy);
  s.head.f_0c = 0x77;
  if (kind < 3) s.f_08 = std::array<std::uint8_t, 2>{0, 0};
  return s;
}

// A car on the eastbound lane of row 10 of the road city, heading east on a
// route of two drive points; its drive flag 0x40 and the plan bytes set.
struct ParkFx {
  sim::world::World w = world_of({obj(Class::Civilian), obj(Class::Car, 90)});
  sim::world::map::Map map = road_fx::road_city();
  sim::people::Stubs notes;
  sim::people::PeopleRun run;
  ParkFx() {
    w.chunk_values.chunk14_head[0] = 8;  // kind 0: eight facings
    auto& v = *w.obj_mut(CAR).data.vehicle();
    v.base.pos = {6, 10, 72, 24};
    v.pos = {3, 3, 48, 48};
    v.state_bits = 0x03;  // drive flags 0x40 and 0x80
    v.motion[2] = 2;
    v.waypoints = {saved(12, 10, 0, 1, 0), saved(12, 20, 0, 0, 1)};
    for (auto& t : v.tiles) t.x = t.y = 0xFFFF;
    run.tables.map = &map;
    run.stubs = &notes;
  }
  const vehicle::Vehicle& car() const { return *w.obj(CAR).data.vehicle(); }
};

TEST(ParkCar, ObjectsOtherThanCarsAndCarsWithoutARouteAreNotSearched) {
  {
    ParkFx fx;
    const auto before = fx.w.obj(0);
    park_car(fx.w, fx.run, 0);
    EXPECT_EQ(fx.w.obj(0), before);
    EXPECT_EQ(fx.w.rng.state, sim::world::World{}.rng.state);
  }
  for (bool stop_first : {false, true}) {
    SCOPED_TRACE(stop_first);
    ParkFx fx;
    auto& v = *fx.w.obj_mut(CAR).data.vehicle();
    if (stop_first) v.waypoints = {saved(12, 10, 2, 0, 0)};
    else v.waypoints.clear();
    v.flags = 0x5A;
    const auto rng = fx.w.rng.state;
    park_car(fx.w, fx.run, CAR);
    EXPECT_EQ(fx.car().state_bits, 0x01);  // drive flag 0x40 went
    EXPECT_EQ(fx.car().flags, 0x5A);
    EXPECT_EQ(fx.car().waypoints.size(), stop_first ? 1u : 0u);
    EXPECT_TRUE(fx.w.vehicle_places.empty());
    EXPECT_EQ(fx.w.rng.state, rng);
    EXPECT_FALSE(fx.w.tile_people.sync.all_dirty);
  }
}

TEST(ParkCar, ParkedCarStopsOnItsRouteAndMarksTheTile) {
  ParkFx fx;
  fx.w.vehicle_places.push_back({0, 0x20, 3, 3});  // a pending mark the search sees
  park_car(fx.w, fx.run, CAR);
  const auto& v = fx.car();
  ASSERT_EQ(v.waypoints.size(), 1u);
  EXPECT_EQ(v.waypoints[0].head.pos, (formats::save::objects::Pos{7, 10, 24, 24}));
  EXPECT_EQ(v.waypoints[0].head.f_0c, 0x77u);  // same kind as the old first waypoint
  EXPECT_EQ(v.pos, (formats::save::objects::Pos{7, 10, 24, 24}));
  // The pending mark stays queued; the search's own marks follow it.
  ASSERT_GE(fx.w.vehicle_places.size(), 2u);
  EXPECT_EQ(fx.w.vehicle_places[0], (sim::world::TileMark{0, 0x20, 3, 3}));
  EXPECT_EQ(fx.w.vehicle_places.back(), (sim::world::TileMark{0, 0x40, 7, 10}));
  EXPECT_TRUE(fx.w.tile_people.sync.all_dirty);
  EXPECT_TRUE(fx.notes.counts.empty());
}

}  // namespace
