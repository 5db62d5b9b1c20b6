#include "sim/combat/officer_die/die.hpp"

#include "base/fatal.hpp"

namespace sim::combat::officer_die {

void die(world::World&, people::PeopleRun&, world::object::ObjId) { base::not_built("sim::combat::officer_die::die"); }

}  // namespace sim::combat::officer_die
