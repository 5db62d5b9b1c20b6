/*
 * Passes its own name to base::not_built and makes no use of its arguments.
 */
#include "sim/orders/order_explore.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_explore {

void explore_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_explore::explore_step"); }

}  // namespace sim::orders::order_explore
