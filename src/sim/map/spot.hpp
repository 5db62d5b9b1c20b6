#pragma once
// Street spots: the carry rule on a position, the street test and the
// spiral walk to the next street point with pavement near a spot.
#include <cstdint>

#include "sim/world/pos.hpp"
#include "sim/combat/arrest_marker/spot.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::spot {

// Folds offsets outside 0..95 into the tile coordinates (x first).
inline void normalise(world::Pos& pos) { pos.normalise(); }

// The tile is on the map, a street (kind 0) of street kind at most 54 and
// walkable (flags28 bit 0).
bool street_ok(const world::map::Map& map, std::int16_t x, std::int16_t y);

// One step of the walker's spiral; `k` counts half steps into the current
// leg (0 at a call's start).
void spiral_step(combat::arrest_marker::Spot& spot, std::int32_t& k);

// Advances the walker to the next street point with pavement under it and
// returns that point jittered by up to four fine units (two draws). Gives
// up without a draw once a leg has taken 128 steps.
world::Pos next_spot(combat::arrest_marker::Spot& spot, const world::map::Map& map, core::rng::GameRng& rng);

}  // namespace sim::map::spot
