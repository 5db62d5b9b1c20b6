#pragma once
// The police and FBI cars of the street week.
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol {

// The police and FBI cars to tick this tick, in order.
std::vector<world::object::ObjId> patrol_cars(world::World& world);

}  // namespace sim::law::patrol
