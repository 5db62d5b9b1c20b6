#include "sim/tick/people/gang_ticks.hpp"

#include "base/fatal.hpp"
#include "sim/tick/people/person.hpp"
#include "sim/tick/people/tick_object.hpp"

namespace sim::tick::people {

std::uint16_t new_order(PeopleRun& run) {
  const std::uint16_t n = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(n + 1);
  return n;
}

void hoodbase_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::hoodbase_tick"); }
void hood_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::hood_tick"); }
void gangster_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::gangster_tick"); }

}  // namespace sim::tick::people
