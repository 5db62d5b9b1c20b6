#include "sim/orders/order_business.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_business {

void step(world::Person&, world::World&, people::PeopleRun&, std::uint8_t) { base::not_built("sim::orders::order_business::step"); }
void bribe_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_business::bribe_step"); }
void intimidate_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_business::intimidate_step"); }

}  // namespace sim::orders::order_business
