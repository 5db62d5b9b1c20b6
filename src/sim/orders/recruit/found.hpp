#pragma once
// The recruit candidates of a gang and the person-found report entry
// (`order_steps4::add_found_report`).
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::orders::order_steps4 {

// Puts the person in the gang's candidates ("any") unless he is there;
// a person without an owner gets (gang, "any").
void add_candidate(world::World& world, world::object::ObjId gang, world::object::ObjId person);

}  // namespace sim::orders::order_steps4
