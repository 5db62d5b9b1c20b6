#pragma once
// The ticks of squads, lieutenants and gangs: each steps its members in
// list order, so that a squad moves together within one tick.
#include <cstdint>

#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {
struct Person;
}

namespace sim::people {

struct PeopleRun;

// Steps the members of a squad leader's "hoods" list; the leader's working
// copy is stored before and loaded again after. A member tick that changes
// the list leaves a squad cursor entry, which the loop follows.
void squad_tick(world::Person& leader, world::World& w, PeopleRun& run);
// A lieutenant: its hour of the week, an in-week reschedule, its own step,
// then its hoods, its squads and the hoods of its time slots.
void lieutenant_tick(world::Person& p, world::World& w, PeopleRun& run);

// The draw trace's site codes of the lists of gang_tick (tick_object.hpp).
namespace gang_site {
inline constexpr std::uint32_t T1A = 7175322, T1B = 7175337, HOODS_A = 7175436, HOODS_B = 7175596,
                               T1F_A = 7175726, T1F_B = 7175854, T1C = 7175932;
}

}  // namespace sim::people
