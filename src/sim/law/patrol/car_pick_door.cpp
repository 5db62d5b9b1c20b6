#include "sim/patrol/car_pick_door.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::car_doors {

std::uint8_t pick_door(const world::World&, world::object::ObjId, const behaviour::Pos&) {
  base::not_built("sim::patrol::car_doors::pick_door");
}

}  // namespace sim::patrol::car_doors
