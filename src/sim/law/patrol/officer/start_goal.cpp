#include "sim/patrol/officer/start_goal.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::officer {

void start_goal(tick::people::Person&, world::World&, tick::people::PeopleRun&) {
  base::not_built("sim::patrol::officer::start_goal");
}

}  // namespace sim::patrol::officer
