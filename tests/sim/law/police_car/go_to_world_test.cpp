#include "sim/law/police_car/go_to_world.hpp"

#include <gtest/gtest.h>

#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
namespace pc = sim::law::police_car;
using sim::world::Pos;

// A car (0) of model 2 bound for (4, 4), and a person (1).
sim::world::World world() {
  Object car = world_fx::obj(Class::Car);
  auto* v = car.data.vehicle();
  v->base.pos = {2, 2, 48, 48};
  v->pos = {4, 4, 48, 48};
  car.data.get_if<formats::save::objects::vehicle::Car>()->kind = 2;
  auto w = world_fx::world_of({car, world_fx::obj(Class::Policeman)});
  w.chunk_values.chunk14_head[22] = 8;
  return w;
}

// While its drive plan arrives (state 4) the car keeps its stop, the caller
// gets that stop back and the asked-for place waits as the car's pending
// destination; nothing is planned. Without the arriving plan the car plans
// a stop: a stop goal, a drive plan and the stop's tile marks. Anything but
// a vehicle is left alone.
TEST(GoToWorld, ArrivingCarKeepsItsStop) {
  auto w = world();
  w.obj_mut(0).data.vehicle()->drive_plan = formats::save::objects::vehicle::DrivePlan{4, std::nullopt};
  sim::world::map::Map map;
  Pos to = Pos::at(9, 9, 10, 10);
  pc::go_to_world(w, map, 0, to);
  EXPECT_EQ(to, Pos::at(4, 4, 48, 48));
  EXPECT_EQ(w.car_targets.at(0), Pos::at(9, 9, 10, 10));
  EXPECT_EQ(w.obj(0).data.vehicle()->pos.x, 4);
  EXPECT_EQ(w.obj(0).data.vehicle()->drive_plan->kind, 4);
  EXPECT_TRUE(w.obj(0).data.vehicle()->waypoints.empty());
  EXPECT_TRUE(w.vehicle_places.empty());

  w.obj_mut(0).data.vehicle()->drive_plan.reset();
  pc::go_to_world(w, map, 0, to);
  const auto& v = *w.obj(0).data.vehicle();
  ASSERT_TRUE(v.drive_plan);
  EXPECT_EQ(v.drive_plan->kind, 0);
  ASSERT_EQ(v.waypoints.size(), 1u);
  EXPECT_EQ(v.waypoints[0].head.kind, 2);  // a stop goal
  ASSERT_EQ(w.vehicle_places.size(), 2u);
  EXPECT_EQ(w.vehicle_places[0], (sim::world::TileMark{0x60, 0, 4, 4}));  // the old stop's marks cleared

  const auto person = w.obj(1);
  const auto places = w.vehicle_places;
  pc::go_to_world(w, map, 1, to);
  EXPECT_EQ(w.obj(1), person);
  EXPECT_EQ(w.vehicle_places, places);
}

}  // namespace
