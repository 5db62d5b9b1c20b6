/*
 * Passes the function's qualified name to base::not_built and reads none of its arguments.
 */
#include "sim/law/patrol/officer/start_goal.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::law::patrol::officer {

void start_goal(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::law::patrol::officer::start_goal");
}

}  // namespace sim::law::patrol::officer
