#pragma once
// Buffers the driving step lends itself for each drive and takes back with
// whatever capacity they grew to, so that driving allocates nothing in the
// steady state.
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/save/objects/vehicle.hpp"
#include "sim/world/waypoint.hpp"

namespace sim::world {

struct DriveSpare {
  std::vector<world::Waypoint> path;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> parts;
};

}  // namespace sim::world
