#include "sim/people/hood_goals/hood_goals.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::people::hood_goals {

void start_goal(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::people::hood_goals::start_goal"); }
void prune_and_look(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::people::hood_goals::prune_and_look");
}

std::optional<world::object::ObjId> find_enemy(world::Person&, world::World&, people::PeopleRun&, std::uint32_t) {
  base::not_built("sim::people::hood_goals::find_enemy");
}
void report_spotted(world::World&, const people::PeopleTables&, world::object::ObjId, world::object::ObjId,
                    const std::optional<formats::save::objects::person::RouteHead>&) {
  base::not_built("sim::people::hood_goals::report_spotted");
}

}  // namespace sim::people::hood_goals
