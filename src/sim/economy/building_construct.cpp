#include "sim/economy/building_construct.hpp"

#include "base/fatal.hpp"

namespace sim::economy::building_construct {

void lot_charity(world::World&, std::uint32_t, std::uint32_t) { base::not_built("sim::economy::building_construct::lot_charity"); }
bool lot_shop3(world::World&, std::uint32_t, std::uint8_t, std::int8_t, std::uint8_t) {
  base::not_built("sim::economy::building_construct::lot_shop3");
}
void lot_big8(world::World&, std::uint32_t, std::uint8_t, const FreedTiles&) {
  base::not_built("sim::economy::building_construct::lot_big8");
}
void lot_group1(world::World&, std::uint32_t, std::uint8_t) { base::not_built("sim::economy::building_construct::lot_group1"); }
std::optional<std::uint32_t> lot_houses(world::World&, std::uint32_t, const FreedTiles&) {
  base::not_built("sim::economy::building_construct::lot_houses");
}
void controller_move(world::World&, world::object::ObjId, std::int32_t, std::int32_t) {
  base::not_built("sim::economy::building_construct::controller_move");
}
bool dock_group_opt(world::World&, std::uint32_t, std::int32_t, std::int32_t, bool) {
  base::not_built("sim::economy::building_construct::dock_group_opt");
}

}  // namespace sim::economy::building_construct
