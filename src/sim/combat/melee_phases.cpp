#include "sim/combat/melee_phases.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::combat::melee_phases {

void hood_phase7(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::combat::melee_phases::hood_phase7"); }
void gangster_phase7(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::melee_phases::gangster_phase7");
}

}  // namespace sim::combat::melee_phases
