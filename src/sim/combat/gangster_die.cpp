#include "sim/combat/gangster_die.hpp"

#include "base/fatal.hpp"

namespace sim::combat::gangster_die {

void gangster_die(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::gangster_die::gangster_die");
}

}  // namespace sim::combat::gangster_die
