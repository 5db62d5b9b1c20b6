#pragma once
// The door of a car that a person at a place walks to.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::car_doors {

std::uint8_t pick_door(const world::World& world, world::object::ObjId car, const world::Pos& from);

}  // namespace sim::law::patrol::car_doors
