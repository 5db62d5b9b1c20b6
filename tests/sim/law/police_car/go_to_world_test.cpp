#include "sim/law/police_car/go_to_world.hpp"

#include <gtest/gtest.h>

#include "base/thread_table.hpp"
#include "sim/law/police_car/go_to_steps.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::world::object;
namespace pc = sim::law::police_car;
using GoTo = sim::law::police_car::GoToSteps;
using sim::world::Pos;

thread_local int plans = 0;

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
// destination; nothing is planned. Anything but a vehicle is left alone.
TEST(GoToWorld, ArrivingCarKeepsItsStop) {
  base::TableSwap<GoTo, decltype(GoTo::go_to_plan)> plan{
      &GoTo::go_to_plan, +[](const sim::world::map::Map&, sim::core::rng::GameRng&, pc::PlanRequest&) {
        ++plans;
        return std::vector<sim::world::TileMark>{};
      }};
  plans = 0;
  auto w = world();
  w.obj_mut(0).data.vehicle()->drive_plan = formats::save::objects::vehicle::DrivePlan{4, std::nullopt};
  sim::world::map::Map map;
  Pos to = Pos::at(9, 9, 10, 10);
  pc::go_to_world(w, map, 0, to);
  EXPECT_EQ(to, Pos::at(4, 4, 48, 48));
  EXPECT_EQ(w.car_targets.at(0), Pos::at(9, 9, 10, 10));
  EXPECT_EQ(w.obj(0).data.vehicle()->pos.x, 4);
  EXPECT_EQ(plans, 0);

  w.obj_mut(0).data.vehicle()->drive_plan.reset();
  pc::go_to_world(w, map, 0, to);
  EXPECT_EQ(plans, 1);

  const auto person = w.obj(1);
  pc::go_to_world(w, map, 1, to);
  EXPECT_EQ(w.obj(1), person);
  EXPECT_EQ(plans, 1);
}

}  // namespace
