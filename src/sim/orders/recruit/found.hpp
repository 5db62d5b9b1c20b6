#pragma once
// The recruit candidates of a gang.
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::recruit {

// Puts the person in the gang's candidates ("any") unless he is there;
// a person without an owner gets (gang, "any").
void add_candidate(world::World& world, world::object::ObjId gang, world::object::ObjId person);

}  // namespace sim::orders::recruit
