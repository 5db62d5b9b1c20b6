/*
 * Empties a person's order queue in clear_queue_88; the other functions here pass their own
 * qualified name to base::not_built and read no arguments.
 */
#include "sim/orders/order_steps4.hpp"

#include <string_view>

#include "base/fatal.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_steps4 {

namespace rec = world::object::rec;

// The queue is held in two places, the routes and the object's links named after them, and both
// are cleared together so that no link outlives its route. The current order is not touched.
void clear_queue_88(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  // An object without this part has no routes to clear, but its links are still filtered.
  if (auto* hb = o.data.part<formats::save::objects::person::HoodBase>()) hb->routes.clear();
  std::erase_if(o.links, [](const world::object::Link& l) {
    // The prefix is 10 characters long with its dot, so "routes_88.0" is erased while a field
    // named just "routes_88" stays.
    return l.field.size() >= 10 && l.field.starts_with("routes_88.");
  });
}

void wait_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::wait_step");
}
void wait_order(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::wait_order");
}
void cancel_order(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::cancel_order");
}

void own_business_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::own_business_step");
}
void donate_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::donate_step");
}
void set_up_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::set_up_step");
}
void recruit_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::recruit_step");
}
void kidnap_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::kidnap_step");
}
void export_step(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::order_steps4::export_step");
}

}  // namespace sim::orders::order_steps4
