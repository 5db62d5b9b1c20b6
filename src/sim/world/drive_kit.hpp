#pragma once
// What vehicle code run from the people pass drives with: the tick's
// pending-leave records, its manoeuvre scripts and its tangent table, lent
// to the world for the pass.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "sim/world/maneuvers.hpp"

namespace sim::world {

// The turn codes kept for a vehicle that is leaving the map.
using TurnCodes = std::array<std::uint8_t, 12>;
struct PendingLeave {
  std::uint8_t present = 0;
  TurnCodes codes{};
  bool operator==(const PendingLeave&) const = default;
};

struct DriveKit {
  std::vector<PendingLeave> leaves;  // by object slot
  std::shared_ptr<const world::Maneuvers> scripts;
  std::array<std::int32_t, 33> tangents{};
  bool operator==(const DriveKit& o) const {
    return leaves == o.leaves && tangents == o.tangents &&
           (scripts == o.scripts || (scripts && o.scripts && *scripts == *o.scripts));
  }
};

}  // namespace sim::world
