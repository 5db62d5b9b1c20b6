#include "sim/combat/attack/turf.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::combat::attack {

void gangster_attack(world::Person&, world::World&, people::PeopleRun&, bool, world::object::ObjId) {
  base::not_built("sim::combat::attack::gangster_attack");
}

void turf_answer(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::combat::attack::turf_answer");
}

}  // namespace sim::combat::attack
