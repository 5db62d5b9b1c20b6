/*
 * Both goal steps hand their own qualified name to base::not_built and leave person, world and run
 * alone.
 */
#include "sim/tick/hood_goals/hood_goals.hpp"

#include "base/fatal.hpp"

namespace sim::tick::hood_goals {

void start_goal(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::hood_goals::start_goal"); }
void prune_and_look(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::hood_goals::prune_and_look");
}

}  // namespace sim::tick::hood_goals
