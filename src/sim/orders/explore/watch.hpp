#pragma once
// The watch step: the squad goes to the order's place as a go-to does;
// without a place the order ends.
#include "sim/world/fwd.hpp"

namespace sim::orders::explore {

void watch_step(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::explore
