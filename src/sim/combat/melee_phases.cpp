#include "sim/tick/melee_phases.hpp"

#include "base/fatal.hpp"

namespace sim::tick::melee {

void hood_phase7(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::melee::hood_phase7"); }
void gangster_phase7(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::melee::gangster_phase7");
}

}  // namespace sim::tick::melee
