#include "sim/tick/accountant_orders.hpp"

#include "base/fatal.hpp"

namespace sim::tick::accountant_orders {

void tick(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::accountant_orders::tick"); }

}  // namespace sim::tick::accountant_orders
