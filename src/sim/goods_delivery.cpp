#include "sim/goods_delivery.hpp"

#include "base/fatal.hpp"

namespace sim::goods_delivery {

std::vector<std::string> tick_deliveries(world::World&, tick::run::TickState&, std::size_t) {
  base::not_built("sim::goods_delivery::tick_deliveries");
}

}  // namespace sim::goods_delivery
