#include "sim/orders/tail.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::tail {

void step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::tail::step"); }
void gangster_tail_tick(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::tail::gangster_tail_tick");
}
void gangster_tail_tick_other(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::tail::gangster_tail_tick_other");
}

std::optional<world::object::ObjId> refresh_target(const world::World&, world::object::ObjId) {
  base::not_built("sim::orders::tail::refresh_target");
}

}  // namespace sim::orders::tail
