#include "sim/combat/lt_die.hpp"

#include "base/fatal.hpp"

namespace sim::combat::lt_die {

void civilian_die_hood(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::combat::lt_die::civilian_die_hood");
}

}  // namespace sim::combat::lt_die
