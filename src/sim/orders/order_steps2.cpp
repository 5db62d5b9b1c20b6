/*
 * Both functions ignore their arguments, which is why the parameters have no names, and pass their
 * own qualified name to base::not_built.
 */
#include "sim/orders/order_steps2.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_steps2 {

void order_done_world_with(world::World&, world::object::ObjId, world::object::ObjId,
                           const formats::save::objects::person::RouteHead&, std::uint8_t) {
  base::not_built("sim::orders::order_steps2::order_done_world_with");
}

void buy_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps2::buy_step");
}

}  // namespace sim::orders::order_steps2
