#include "sim/orders/order_steps4.hpp"

#include "base/fatal.hpp"

namespace sim::orders::order_steps4 {

void clear_queue_88(world::World&, world::object::ObjId) { base::not_built("sim::orders::order_steps4::clear_queue_88"); }

}  // namespace sim::orders::order_steps4
