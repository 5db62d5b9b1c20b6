#include "sim/orders/gangster_orders.hpp"

#include "base/fatal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::orders::gangster_orders {

void copy_order_to_squad(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::gangster_orders::copy_order_to_squad");
}

void fight_gang(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId, std::uint8_t,
                std::uint8_t) {
  base::not_built("sim::orders::gangster_orders::fight_gang");
}

void fight_officers(world::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::orders::gangster_orders::fight_officers");
}

}  // namespace sim::orders::gangster_orders
