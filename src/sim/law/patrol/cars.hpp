#pragma once
// The police and FBI cars and squad people of the street tick.
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol {

// The police and FBI cars to tick this tick, in order: the police's
// "vehicles", the "vehicle" list of each squad boss of "type12.0" to
// "type12.4", then the FBI's "vehicles" and its leaders' "vehicle" lists.
// Duplicates stay.
std::vector<world::object::ObjId> patrol_cars(world::World& world);
// Each squad boss of the same lists, followed by its "members".
std::vector<world::object::ObjId> patrol_tick(world::World& world);

}  // namespace sim::law::patrol
