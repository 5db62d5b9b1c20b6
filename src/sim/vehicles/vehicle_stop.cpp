/*
 * Runs one call of a vehicle's stay at a stop. The first call on an unmarked tile gives up the
 * slots and sets the tile's stopped-on bit, which keeps later calls from doing so again. Calls
 * then count down the first waypoint's b9, and once the lane is free the waypoint goes, the bit is
 * cleared and the slots are taken back.
 */
#include "sim/vehicles/vehicle_stop.hpp"

#include "sim/world/map.hpp"
#include "sim/vehicles/vehicle_route/dest.hpp"

namespace sim::vehicles::vehicle_stop {

namespace slots = vehicle::slots;
using vehicle_route::write_flags2c;

namespace {

constexpr std::uint32_t STOPPED_ON = 0x80;

std::uint64_t packed(std::int32_t pass, bool appended, bool left, bool arrived) {
  // The cast to 32 bits keeps a negative pass from spilling into the flags: -1 fills only the low
  // half.
  return std::uint64_t{static_cast<std::uint32_t>(pass)} | (appended ? APPENDED : 0) | (left ? LEFT : 0) |
         (arrived ? ARRIVED : 0);
}

// The lane quadrants of a stop on a street of that kind; none keeps the old.
std::optional<std::uint32_t> stop_lanes(std::uint8_t street_kind) {
  switch (street_kind) {
    case 0: case 8: return 6;
    case 1: case 9: return 9;
    case 2: case 10: return 5;
    case 3: case 11: return 10;
    default: return std::nullopt;
  }
}

}  // namespace

std::uint64_t stop_step(vehicle_move::Mover& mover, const world::Pos& pos, slots::SlotSet& set, world::map::Map& map,
                        std::uint32_t flag_word, std::uint8_t& result, bool append, std::uint8_t mode,
                        std::uint8_t ticks, std::int32_t pass) {
  const world::map::Tile* here = map.tile(pos.x, pos.y);
  bool appended = false, arrived = false;
  if (!here || (here->flags2c & STOPPED_ON) == 0) {
    slots::slot0_release(set, pos, mover.waypoints, map);
    slots::count_slots(set, map, false);
    const bool plan = (mover.flags & 4) != 0;
    result = 0;
    if (!here) {
      arrived = (flag_word & 0x40) == 0 && plan;
    } else if (plan) {
      write_flags2c(map, pos.x, pos.y, 0x60, STOPPED_ON);
      arrived = (flag_word & 0x40) == 0;
    } else {
      write_flags2c(map, pos.x, pos.y, 0x40, STOPPED_ON);
    }
    // Appended before the empty test and before a reference to the first waypoint is taken, since
    // push_back may move the elements.
    if (append && mode == 4) {
      mover.waypoints.push_back(world::Waypoint{pos, 3, 0, 0, 0, 0});
      appended = true;
    }
  }

  if (mover.waypoints.empty()) return packed(pass, appended, false, arrived);
  world::Waypoint& first = mover.waypoints.front();
  if (first.b8 != 1) {
    mover.flags2 &= ~2u;
    return packed(0, appended, false, arrived);
  }
  // With b9 = 4 and ticks = 2 two calls wait (4, 2, 0) and the third goes on; the test also keeps
  // the byte from wrapping below zero.
  if (first.b9 >= ticks) {
    first.b9 = static_cast<std::uint8_t>(first.b9 - ticks);
    mover.flags &= ~2u;
    return packed(0, appended, false, arrived);
  }

  slots::Slot& s0 = set.slots[0];
  if (!s0.on_road) {
    s0.x = pos.x;
    s0.y = pos.y;
    if (here) {
      if (auto q = stop_lanes(here->street_kind)) s0.bits = (s0.bits & ~slots::QUADRANTS) | *q;
      s0.on_road = here->kind == 0;
    } else {
      s0.bits = (s0.bits & ~slots::QUADRANTS) | 6;
      s0.on_road = false;
    }
  }
  // A reserved lane keeps the waypoint and the tile's mark, so the next call tries again.
  if (here && slots::reserved(*here, s0.bits)) {
    mover.flags &= ~2u;
    return packed(0, appended, false, arrived);
  }
  // Ends the life of `first`; slot0_take must see the route without this stop.
  mover.waypoints.erase(mover.waypoints.begin());
  write_flags2c(map, pos.x, pos.y, STOPPED_ON, 0);
  slots::slot0_take(set, pos, mover.waypoints, map);
  slots::count_slots(set, map, true);
  mover.wait = 32;
  mover.flags2 &= ~2u;
  mover.flags &= ~2u;
  return packed(pass, appended, true, arrived);
}

}  // namespace sim::vehicles::vehicle_stop
