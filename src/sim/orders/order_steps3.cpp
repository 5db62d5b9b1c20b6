/*
 * The three step functions here read none of their arguments; each passes its own qualified name
 * to base::not_built, so the message tells which was called.
 */
#include "sim/orders/order_steps3.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_steps3 {

void guard_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_steps3::guard_step"); }
void raid_step(world::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::orders::order_steps3::raid_step"); }
void attack_step(world::Person&, world::World&, people::PeopleRun&, std::uint8_t) { base::not_built("sim::orders::order_steps3::attack_step"); }

}  // namespace sim::orders::order_steps3
