#pragma once
// Removing an object from the world with everything it owns.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}  // namespace sim::world

namespace sim::gangs {

// Removes the object and everything it owns (children last first); the
// vehicles its people own are retired.
void remove_object(world::World& w, world::object::ObjId id);

}  // namespace sim::gangs
