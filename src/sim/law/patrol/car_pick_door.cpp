#include "sim/law/patrol/car_pick_door.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol::car_doors {

std::uint8_t pick_door(const world::World&, world::object::ObjId, const world::Pos&) {
  base::not_built("sim::law::patrol::car_doors::pick_door");
}

}  // namespace sim::law::patrol::car_doors
