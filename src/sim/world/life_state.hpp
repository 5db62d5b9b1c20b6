#pragma once
// A person's life state: the byte his actor part keeps (saved as `bits_24b`)
// and the simulation's copy in Person. 0 alive, 1 dying, 2 dead, 3 retired
// (his game id now names another object), 4 burning or dying without a
// death notice.
#include <cstdint>

#include "formats/save/objects/gang.hpp"
#include "formats/save/objects/person_people.hpp"
#include "sim/world/person.hpp"

namespace sim::world {

inline std::uint8_t life_state(const formats::save::objects::person::Actor& a) { return a.bits_24b; }
inline std::uint8_t life_state(const Person& p) { return p.bits_24b; }
inline void set_life_state(formats::save::objects::person::Actor& a, std::uint8_t state) { a.bits_24b = state; }
inline void set_life_state(Person& p, std::uint8_t state) { p.bits_24b = state; }

// A gang's own life state, kept in its record's actor part.
inline std::uint8_t life_state(const formats::save::objects::person::Gang& g) { return life_state(g.base.base.base.base); }

// The life states by name.
namespace life {
inline constexpr std::uint8_t ALIVE = 0, DYING = 1, DEAD = 2, RETIRED = 3, BURNING = 4;
}

}  // namespace sim::world
