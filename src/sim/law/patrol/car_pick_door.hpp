#pragma once
// The door of a car that a person at a place walks to.
#include <cstdint>

#include "sim/law/patrol/car_doors.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::car_doors {

// The first door from the vehicle's next-door byte (`f_24`) on the walker's
// side of the car, which moves the byte on past it; with none on that side
// (or no table entries for the record kind) the door after the byte. Door 0
// for anything but a truck or car, or a vehicle without doors.
std::uint8_t pick_door(world::World& world, const DoorTable& table, world::object::ObjId car, const world::Pos& from);
std::uint8_t pick_door(world::World& world, world::object::ObjId car, const world::Pos& from);

}  // namespace sim::law::patrol::car_doors
