/*
 * tick ignores its arguments and only passes its qualified name to base::not_built.
 */
#include "sim/tick/lawyer_orders.hpp"

#include "base/fatal.hpp"

namespace sim::tick::lawyer_orders {

void tick(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::lawyer_orders::tick"); }

}  // namespace sim::tick::lawyer_orders
