/*
 * Hands the name Spot::reset to base::not_built; none of the four arguments is read.
 */
#include "sim/combat/arrest_marker/spot_reset.hpp"

#include "base/fatal.hpp"

namespace sim::combat::arrest_marker {

void spot_reset(Spot&, const world::Pos&, std::uint8_t, core::rng::GameRng&) {
  base::not_built("sim::combat::arrest_marker::Spot::reset");
}

}  // namespace sim::combat::arrest_marker
