#include "sim/economy/goods_delivery.hpp"

#include "base/fatal.hpp"

namespace sim::economy::goods_delivery {

std::vector<std::string> tick_deliveries(world::World&, tick::run::TickState&, std::size_t) {
  base::not_built("sim::economy::goods_delivery::tick_deliveries");
}

formats::save::objects::vehicle::Vehicle new_truck(std::uint8_t, std::uint16_t) {
  base::not_built("sim::economy::goods_delivery::new_truck");
}

void export_good_on(NewLoads&, core::rng::GameRng&, std::int32_t, std::int32_t, std::uint8_t, std::vector<std::string>&) {
  base::not_built("sim::economy::goods_delivery::export_good_on");
}

std::vector<world::object::ObjId> finish_new_trucks(NewLoads&, world::World&, std::uint32_t) {
  base::not_built("sim::economy::goods_delivery::finish_new_trucks");
}

}  // namespace sim::economy::goods_delivery
