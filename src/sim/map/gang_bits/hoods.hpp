#pragma once
// What the wide gangs know of people.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::map::gang_bits {

// Every wide gang knows the person.
void hood_know_all(world::World& world, world::object::ObjId person);

}  // namespace sim::map::gang_bits
