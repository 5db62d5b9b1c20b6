#pragma once
// A gang's answer to an attack on its turf.
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::combat::attack {

// Chooses and starts the attacks of a gangster and his squad on the target.
void gangster_attack(world::Person& person, world::World& world, people::PeopleRun& run, bool found,
                     world::object::ObjId target);
void turf_answer(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId sender);

}  // namespace sim::combat::attack
