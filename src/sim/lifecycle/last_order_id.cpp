/*
 * Walks the store once and keeps the low 16 bits of the last route order id it meets, or 0 if it
 * meets none.
 */
#include "sim/lifecycle/last_order_id.hpp"

#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::lifecycle {

std::uint16_t last_order_id(const world::World& w) {
  std::uint16_t current = 0;
  for (const auto& o : w.objects) {
    const auto c = static_cast<std::uint8_t>(o.cls);
    if (c < 11 || c > 30) continue;
    if (const auto* civ = world::person_part(o.data); civ && civ->base.route)
      current = static_cast<std::uint16_t>(civ->base.route->head.order_id);
    // For classes 20 to 25 the last listed route is read after the person's own route and so wins.
    if (c >= 20 && c <= 25)
      if (const auto* hb = o.data.part<formats::save::objects::person::HoodBase>(); hb && !hb->routes.empty())
        current = static_cast<std::uint16_t>(hb->routes.back().head.order_id);
  }
  return current;
}

}  // namespace sim::lifecycle
