/*
 * Ends an order whose pos_14.x is -1, meaning it has no place, and steps others as a go-to.
 */
#include "sim/orders/explore/watch.hpp"

#include "sim/orders/order_steps.hpp"
#include "sim/world/person.hpp"

namespace sim::orders::explore {

void watch_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.head->pos_14.x == -1) {
    order_steps::next_order(p, w, run);
    return;
  }
  order_steps::goto_step(p, w, run);
}

}  // namespace sim::orders::explore
