#pragma once
// One step of a walker: how far (with its chance of a unit more or less)
// and where to, never beyond the target.
#include <cstdint>

#include "sim/world/pos.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::map::behaviour {

// step * speed; one draw, and in one call of 32 a second that adds -1, 0 or +1.
std::int32_t walk_step(std::int8_t step, std::uint8_t speed, core::rng::GameRng& rng);

// One step of `step` fine units in direction (dx, dy), each -1, 0 or +1.
// An axis that reaches or passes the target, or that does not move toward
// it, takes the target's coordinate.
world::Pos walk_move(const world::Pos& pos, const world::Pos& target, std::int8_t dx, std::int8_t dy, std::uint32_t step);

}  // namespace sim::map::behaviour
