#pragma once
// The gangs' views of each other and people's attitudes toward the gangs:
// the leaders' weekly settling and the columns of gang slots 4 to 7, filled
// from those of slots 0 to 3.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::city_gen::gangs {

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

}  // namespace sim::city_gen::gangs
