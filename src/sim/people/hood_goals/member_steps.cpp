#include "sim/people/hood_goals/member_steps.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people::hood_goals {

void begin_dying(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::people::hood_goals::begin_dying");
}
void hood_die_tick(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::people::hood_goals::hood_die_tick");
}

void die(world::World&, people::PeopleRun&, std::uint32_t) { base::not_built("sim::people::hood_goals::die"); }
void set_on_fire(world::World&, people::PeopleRun&, std::uint32_t) {
  base::not_built("sim::people::hood_goals::set_on_fire");
}

}  // namespace sim::people::hood_goals
