#pragma once
// Doors of buildings and the street spots in front of them.
#include <cstdint>

#include "sim/behaviour/pos.hpp"

namespace sim::map {
struct Map;
}
namespace sim::rng {
struct GameRng;
}

namespace sim::path {

// Moves the position onto the street spot in front of a door of the
// building at it; true when one was found. Mode 1 walkers (follows
// building anchors), 2 vehicles. Draws from the generator.
bool door_step(const map::Map& map, rng::GameRng& rng, behaviour::Pos& pos, std::uint8_t mode);

}  // namespace sim::path
