/*
 * Condenses a saved route head into the small comparable Order value.
 */
#include "sim/plans/order.hpp"

#include "sim/world/order_flags.hpp"
#include "sim/world/route_fields.hpp"

namespace sim::plans::order {

Order Order::from_head(const formats::save::objects::person::RouteHead& head) {
  Order o;
  // Each coordinate passes through 16 bits unsigned, so a negative x cannot spill its sign into
  // the y half; x 3, y 2 gives 131075.
  o.target = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(world::destination(head).x)) |
                                       static_cast<std::uint32_t>(static_cast<std::uint16_t>(world::destination(head).y)) << 16);
  o.value = static_cast<std::int32_t>(head.value.v);
  o.flags = world::order_flags::get(head);
  o.extra = static_cast<std::uint16_t>(head.countdown);
  o.number = head.order_type;
  o.men = head.men;
  o.order_class = head.order_type <= 60 ? head.order_type : 255;
  return o;
}

}  // namespace sim::plans::order
