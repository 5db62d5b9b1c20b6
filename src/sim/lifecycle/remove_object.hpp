#pragma once
// Removing an object from the world with everything it owns.
#include "sim/world/object.hpp"

namespace sim::world {

struct World;

// Removes the object and everything it owns (children last first); the
// vehicles its people own are retired.
void remove_object(World& w, object::ObjId id);

}  // namespace sim::world
