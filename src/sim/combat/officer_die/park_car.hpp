#pragma once
// Parking the car a squad got out of.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::combat::officer_die {

void park_car(world::World& world, world::object::ObjId car);

}  // namespace sim::combat::officer_die
