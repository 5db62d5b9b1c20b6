#pragma once
// Starting a spot walker's spiral around a centre.
#include <cstdint>

#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/core/rng.hpp"

namespace sim::combat::arrest_marker {

// Sets the spot's spiral around the centre, starting toward the direction
// (0..3); draws from the generator.
void spot_reset(Spot& spot, const world::Pos& centre, std::uint8_t direction, core::rng::GameRng& rng);

}  // namespace sim::combat::arrest_marker
