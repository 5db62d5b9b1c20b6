#pragma once
// The long orders of a squad boss: raid, chase, gather, escort and the FBI
// leader's investigation, and the detective's choice of where to look.
#include <cstdint>

#include "sim/core/rng.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::arrest {

void raid_step(world::Person& boss, world::World& world, people::PeopleRun& run);
void chase_step(world::Person& boss, world::World& world, people::PeopleRun& run);
void gather_step(world::Person& boss, world::World& world, people::PeopleRun& run);
void escort_step(world::Person& boss, world::World& world, people::PeopleRun& run);
void leader_investigate_step(world::Person& boss, world::World& world, people::PeopleRun& run);

// The officer begins the arrest of the target; `street_stop` for a stop in
// the street, `fbi_stop` for an FBI leader's stop.
bool arrest_impl(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
                 world::object::ObjId target, bool street_stop, bool fbi_stop);

// Where an investigating detective goes: to the event, to the i-th person
// linked to it, or nowhere.
struct Investigate {
  enum Kind : std::uint8_t { Nothing, Event, Person };
  Kind kind = Nothing;
  std::uint32_t person = 0;
  bool operator==(const Investigate&) const = default;
};
// One draw r: r mod 3 = 1 the event; r mod 3 = 2 with people linked a
// second draw picks person (draw mod people); else nothing.
Investigate investigate_step(core::rng::GameRng& rng, std::uint32_t people);

}  // namespace sim::law::patrol::arrest
