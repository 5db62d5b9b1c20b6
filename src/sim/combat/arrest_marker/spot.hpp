#pragma once
// A meeting-spot walker: a square spiral around a point in steps of 16
// fine units, kept by markers and police walks.
#include <cstdint>

#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::combat::arrest_marker {

struct Spot {
  std::int32_t step = 0;     // place along the current leg
  std::int32_t count = 0;    // leg count of the spiral
  std::uint32_t along_x = 0; // 1: the current leg moves sx; 0: sy
  std::int32_t sign = 1;     // +1 or -1
  world::Pos pos;        // the walker's current point

  // Starts the ring walk of the radius around a point: a parity, a sign and,
  // for a ring, the starting place (two or three draws).
  void reset(const world::Pos& at, std::int32_t radius, core::rng::GameRng& rng);
  bool operator==(const Spot&) const = default;
};

}  // namespace sim::combat::arrest_marker
