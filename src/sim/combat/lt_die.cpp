#include "sim/combat/lt_die.hpp"

#include "base/fatal.hpp"

namespace sim::combat::lt_die {

void civilian_die_hood(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::lt_die::civilian_die_hood");
}

void lt_die(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::combat::lt_die::lt_die"); }
void staff_die(world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::combat::lt_die::staff_die");
}

}  // namespace sim::combat::lt_die
