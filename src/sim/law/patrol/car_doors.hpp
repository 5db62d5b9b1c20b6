#pragma once
// The doors of cars and trucks, with the door table of the game assets the
// world holds. A road vehicle keeps one door byte per seat in `list_a`; its
// own tick moves each byte on toward the door's frame count.
#include <cstdint>
#include <optional>

#include "sim/world/pos.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::car_doors {

// Door bytes: asked to open, and every door shut while driving.
inline constexpr std::uint8_t OPEN_ASKED = 1, SHUT = 255;

// The door's position: the car's moved by the door's offsets, carried;
// none for anything but a truck or car.
std::optional<world::Pos> door_pos(const world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// The door stands open (true for anything but a truck or car and for a
// door beyond its doors).
bool door_open(const world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// Asks the door to open; nothing for a door beyond the vehicle's doors.
void request(world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// Shuts every door of a truck or car.
void close_all(world::World& world, world::object::ObjId vehicle);

}  // namespace sim::law::patrol::car_doors
