#pragma once
// The gangs' views of each other and people's attitudes toward the gangs:
// the leaders' weekly settling and the columns of gang slots 4 to 7, filled
// from those of slots 0 to 3.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sim::world {
struct World;
}

namespace sim::gangs::attitudes {

// The byte of a gang's personality that is its attitude base, and the base
// every human gang starts with.
inline constexpr std::size_t ATTITUDE_BASE = 4;
inline constexpr std::uint8_t HUMAN_BASE = 126;

// The gangs' first views of each other in a new city, from their attitude
// bases; `computer` holds one flag per slot (a slot past it is the
// computer's), and the computer gangs' slots get their computer flag.
void init_attitudes(world::World& w, std::span<const bool> computer);

// Settles every leader's hostility once, in the new city's first week tail.
void week_tail_attitudes(world::World& w);

// Fills columns 4 and up of every person's hostility, fear and attitude
// (worlds of more than four gang slots only); `new_only` leaves people whose
// columns 4 and up are not all zero.
void mirror_columns(world::World& w, bool new_only);
inline void mirror_attitudes(world::World& w) { mirror_columns(w, false); }
inline void mirror_new_people(world::World& w) { mirror_columns(w, true); }

// The weekly settling of one hostility byte.
std::uint8_t settled(std::uint8_t v);

}  // namespace sim::gangs::attitudes
