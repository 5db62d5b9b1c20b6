#pragma once
// The door calls of people who board and leave a car; the riders' tests
// swap an entry with base::TableSwap.
#include <cstdint>
#include <optional>

#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::law::patrol {

struct RiderDoors {
  std::optional<world::Pos> (*door_pos)(const world::World&, world::object::ObjId, std::uint8_t);
  bool (*door_open)(const world::World&, world::object::ObjId, std::uint8_t);
  std::uint8_t (*pick_door)(world::World&, world::object::ObjId, const world::Pos&);

  static RiderDoors standard() { return {&car_doors::door_pos, &car_doors::door_open, &car_doors::pick_door}; }
};

}  // namespace sim::law::patrol
