#include "sim/people/hood_goals/civilian_goals.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people::hood_goals {

void fire_tick(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::people::hood_goals::fire_tick"); }

}  // namespace sim::people::hood_goals
