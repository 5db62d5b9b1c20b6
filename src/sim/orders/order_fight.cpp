#include "sim/orders/order_fight.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_fight {

void step(world::Person&, world::World&, people::PeopleRun&, bool) { base::not_built("sim::orders::order_fight::step"); }

}  // namespace sim::orders::order_fight
