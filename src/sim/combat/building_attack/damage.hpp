#pragma once
// The damage an attack does to a building and the loss it puts on its
// business. Attack kinds: 1 blast, 2 fire, anything else a smash.
#include <cstdint>

#include "formats/save/city.hpp"

namespace sim::core::rng {
struct GameRng;
}

namespace sim::combat::building_attack {

using formats::save::city::Building;

// The attack's skill: the attacker's when he has one, else 32.
constexpr std::int32_t skill_of(bool has_skill, std::uint8_t skill) { return has_skill ? skill : 32; }

// Raises the damage kind (3, 2 or 1) and the damage level, at most 5. With
// `drawn` one draw sets the amount; without it the amount is fixed by the
// kind. Returns the amount plus the old level plus 1.
std::uint32_t damage(Building& building, std::uint8_t kind, bool has_skill, std::uint8_t skill, bool drawn,
                     core::rng::GameRng& rng);
// The damage of a business building: the kind as a whole byte, the level
// up to the value class's cap. `a` is the second form (one draw only with
// `drawn`); the first always draws. Returns the loss factor.
std::uint32_t valued_first(Building& building, bool a, std::uint8_t kind, std::int32_t skill, std::uint8_t value_class,
                           bool drawn, core::rng::GameRng& rng);
// Raises a loss value to skill * factor * price * (draw % 21 + 80) / 63000.
void valued_second(std::int32_t& field, std::int32_t skill, std::uint32_t factor, std::int64_t price,
                   core::rng::GameRng& rng);

}  // namespace sim::combat::building_attack
