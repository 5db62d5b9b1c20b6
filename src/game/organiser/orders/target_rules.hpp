#pragma once
// The rules that decide, verb by verb, what the player's gang may aim an
// order at, run in four parts over the fact cache.
#include <cstdint>

#include "game/organiser/base/orders/targets.hpp"

namespace game::organiser::orders {

// The verbs of part `part` (0 to 3) in order, each with its sorted ids and
// grid; part 0 adds the pair of lot grids.
Part build_part(const sim::world::World& w, const Ctx& ctx, const Tiles* tiles, std::uint8_t part);

}  // namespace game::organiser::orders
