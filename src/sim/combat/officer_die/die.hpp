#pragma once
// The death of a police or FBI officer.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::officer_die {

void die(world::World& world, people::PeopleRun& run, world::object::ObjId officer);

}  // namespace sim::combat::officer_die
