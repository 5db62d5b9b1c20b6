#pragma once
// Sending a vehicle to a place as its drivers and the weekly vehicle pass
// call it; their tests swap an entry with base::TableSwap.
#include <vector>

#include "sim/law/police_car/go_to_plan.hpp"
#include "sim/law/police_car/go_to_world.hpp"

namespace sim::law::police_car {

struct GoToSteps {
  void (*go_to_world)(world::World&, const world::map::Map&, world::object::ObjId, world::Pos&);
  std::vector<world::TileMark> (*go_to_plan)(const world::map::Map&, core::rng::GameRng&, PlanRequest&);

  static GoToSteps standard() { return {&police_car::go_to_world, &police_car::go_to_plan}; }
};

}  // namespace sim::law::police_car
