/*
 * Passes the qualified name of copy_order_to_squad to base::not_built, reading none of its
 * arguments.
 */
#include "sim/tick/gangster_orders.hpp"

#include "base/fatal.hpp"

namespace sim::tick::gangster_orders {

void copy_order_to_squad(people::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::tick::gangster_orders::copy_order_to_squad");
}

}  // namespace sim::tick::gangster_orders
