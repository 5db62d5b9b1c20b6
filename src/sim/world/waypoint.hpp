#pragma once
// The waypoints of vehicles' drive plans.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/world/pos.hpp"

namespace sim::world {

// One waypoint of a vehicle's drive plan.
struct Waypoint {
  world::Pos pos;
  std::uint8_t kind = 0;  // 0 drive point, 1 manoeuvre marker, 2 stop
  std::uint8_t b8 = 0;
  std::uint8_t b9 = 0;
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::string debug() const;
  bool operator==(const Waypoint&) const = default;
};
std::string debug(const std::vector<Waypoint>& list);

}  // namespace sim::world
