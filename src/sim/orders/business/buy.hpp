#pragma once
// The step of the buy premises order.
#include <cstdint>

#include "sim/world/fwd.hpp"

namespace sim::orders::business {

// The step of order type 6.
void buy_step(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::business
