/*
 * Both functions hand their own qualified name to base::not_built and do nothing else; neither
 * gives its parameters a name.
 */
#include "sim/goods_delivery.hpp"

#include "base/fatal.hpp"

namespace sim::goods_delivery {

std::vector<std::string> tick_deliveries(world::World&, tick::run::TickState&, std::size_t) {
  base::not_built("sim::goods_delivery::tick_deliveries");
}

formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t, std::uint16_t) {
  base::not_built("sim::goods_delivery::new_truck");
}

}  // namespace sim::goods_delivery
