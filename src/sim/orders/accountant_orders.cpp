#include "sim/orders/accountant_orders.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::accountant_orders {

void tick(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::accountant_orders::tick"); }

}  // namespace sim::orders::accountant_orders
