#include "sim/tick/tail.hpp"

#include "base/fatal.hpp"

namespace sim::tick::tail {

void gangster_tail_tick(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::tail::gangster_tail_tick");
}
void gangster_tail_tick_other(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::tail::gangster_tail_tick_other");
}

}  // namespace sim::tick::tail
