#pragma once
// The long orders of a squad boss: raid, chase, gather, escort and the FBI
// leader's investigation, and the detective's choice of where to look.
#include <cstdint>
#include <optional>
#include <string_view>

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
// The name of the officer's link to his prisoner, his squad's target.
std::string_view escort_link(std::uint8_t officer_type);
// The officer puts his order back in his queue and escorts the prisoner.
void take_escort(world::Person& officer, world::World& world, people::PeopleRun& run,
                 std::optional<world::object::ObjId> prisoner);
// The arrested person stands where he is: no queued orders, order kind 0
// and a long stand.
void stand_still(world::World& world, people::PeopleRun& run, world::object::ObjId person);
// Arrests the first gang person of the tile who can be arrested.
void arrest_at_tile(world::Person& officer, world::World& world, people::PeopleRun& run, std::uint8_t& scratch,
                    std::int32_t x, std::int32_t y);
// The prisoner copies the officer's order and goals.
void prisoner_follows(world::Person& officer, world::World& world, people::PeopleRun& run);

inline constexpr const char* NOTE_NO_ESCORT_CAR = "escort phase 0: police car 0x5737D0 / 0x617010 (branches not ported)";
inline constexpr const char* NOTE_STAFF_CAR =
    "escort phase 2: the accountant's / lawyer's car +0xAC / +0xEC = the escorter's (not kept)";

// The FBI leader's wait at an investigated scene: the first number of
// crime row 33, 0 without one.
std::uint16_t fbi_wait(const world::World& world);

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
