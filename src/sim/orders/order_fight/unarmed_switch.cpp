/*
 * Hands its own qualified name to base::not_built and reads none of its three arguments.
 */
#include "sim/orders/order_fight/unarmed_switch.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_fight {

void unarmed_switch(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_fight::unarmed_switch");
}

}  // namespace sim::orders::order_fight
