#pragma once
// The doors of cars and trucks. Door i of a road vehicle has a frame byte
// `list_a`[i] (255 when placed) and a step byte `list_b`[i] (1 opening, 255
// closing) that the vehicle's own tick adds to the frame; the door table
// gives, per record kind, door and facing, the door's place and open frame.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::car_doors {

// Step bytes: opening, and closing (every door while driving).
inline constexpr std::uint8_t OPEN_ASKED = 1, SHUT = 255;

// One door at one facing: its offsets from the vehicle (fine units) and the
// frame at which it stands open.
struct DoorEntry {
  std::int8_t x = 0;
  std::int8_t y = 0;
  std::uint8_t frame = 0;
  bool operator==(const DoorEntry&) const = default;
};

// Per record kind, per door, per facing; a missing entry reads as 0, 0, 0.
struct DoorTable {
  std::map<std::uint16_t, std::vector<std::vector<DoorEntry>>> kinds;

  bool has_kind(std::uint16_t kind) const { return kinds.contains(kind); }
  DoorEntry at(std::uint16_t kind, std::size_t door, std::size_t facing) const;
  bool operator==(const DoorTable&) const = default;
};

// The table the World-only forms read. The vehicles' door records are not
// read from the installation yet, so it is empty: every entry reads 0, 0, 0.
const DoorTable& world_doors(const world::World& world);

// The door's position: the vehicle's moved by the door's offsets, carried;
// the vehicle's own for a door beyond its doors; none for anything but a
// truck or car.
std::optional<world::Pos> door_pos(const world::World& world, const DoorTable& table, world::object::ObjId vehicle,
                                   std::uint8_t door);
std::optional<world::Pos> door_pos(const world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// The door stands open: its open frame minus its frame byte is 1 (true for
// anything but a truck or car and for a door beyond its doors).
bool door_open(const world::World& world, const DoorTable& table, world::object::ObjId vehicle, std::uint8_t door);
bool door_open(const world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// Asks the door to open; nothing for a door beyond the vehicle's doors.
void request(world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// Closes the door.
void close(world::World& world, world::object::ObjId vehicle, std::uint8_t door);
// Closes every door of a truck or car.
void close_all(world::World& world, world::object::ObjId vehicle);

}  // namespace sim::law::patrol::car_doors
