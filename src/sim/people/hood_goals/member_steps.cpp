#include "sim/people/hood_goals/member_steps.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people::hood_goals {

void set_on_fire(world::World&, people::PeopleRun&, std::uint32_t) {
  base::not_built("sim::people::hood_goals::set_on_fire");
}

}  // namespace sim::people::hood_goals
