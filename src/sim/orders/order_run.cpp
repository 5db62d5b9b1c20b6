#include "sim/orders/order_run.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_run {

Started start_week_with(world::World&, world::object::ObjId, std::uint16_t&) {
  base::not_built("sim::orders::order_run::start_week_with");
}

void reschedule(world::World&, world::object::ObjId, std::uint16_t&, Started&) {
  base::not_built("sim::orders::order_run::reschedule");
}

void schedule_cleanup(world::World&, world::object::ObjId) {
  base::not_built("sim::orders::order_run::schedule_cleanup");
}

}  // namespace sim::orders::order_run
