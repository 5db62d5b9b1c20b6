#include "sim/orders/order_steps.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::order_steps {

void step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_steps::step"); }
bool squad_ready(const world::World&, world::object::ObjId) { base::not_built("sim::orders::order_steps::squad_ready"); }

}  // namespace sim::orders::order_steps
