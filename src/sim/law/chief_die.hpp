#pragma once
// The deaths of the police chief and the FBI head: their replacements.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::chief_die {

void police_chief_die(world::World& world, world::object::ObjId person);
void fbi_head_die(world::World& world, world::object::ObjId person);

}  // namespace sim::law::chief_die
