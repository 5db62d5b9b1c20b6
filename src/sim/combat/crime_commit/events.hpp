#pragma once
// The police's crime events as street crimes make them: a new event, its
// perpetrators, the thinning of its witnesses, the crimes of squads and
// lone actors, and tips.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::crime_commit {

// A perpetrator link has room for this many.
inline constexpr std::uint32_t MAX_PERPS = 10;

// The evidence of a crime type (the 4th number of its row; 0 past the table).
std::uint8_t crime_evidence(const world::World& world, std::uint8_t crime_type);
// A new event of the police, under its "events"; none without the police.
std::optional<world::object::ObjId> new_police_event(world::World& world, std::uint8_t crime_type);
// Links the perpetrator unless the event has ten; the event's room becomes
// his gang number.
void add_perp(world::World& world, world::object::ObjId event, world::object::ObjId perp, std::uint8_t gang);
// A civilian who saw the crime: a witness link unless the event has six,
// a quarter more evidence and his witness bit.
void add_witness(world::World& world, world::object::ObjId event, world::object::ObjId civilian);
// Links the civilians around the centre who saw the crime and hold the gang
// in more hostility than fear; false when the centre is off the map.
bool find_witnesses(world::World& world, people::PeopleRun& run, world::object::ObjId event, std::uint8_t gang,
                    std::int16_t x, std::int16_t y, std::int32_t radius);
// Removes n witnesses at random, then more until fewer than five are left.
void thin(world::World& world, world::object::ObjId event, std::int32_t n);
// The tipper told the police of the event: evidence, the tipped list and
// the tipper's mark for the gang.
void tip_event(world::World& world, world::object::ObjId event, world::object::ObjId tipper, std::uint8_t gang);

// A crime of the actor alone (a lawyer's approach): the event with him as
// its one perpetrator, its witnesses thinned by his intelligence and the
// groups told. `person` is the working copy, used when it is the actor.
std::optional<world::object::ObjId> commit_simple(world::World& world, people::PeopleRun& run,
                                                  const world::Person* person, world::object::ObjId actor,
                                                  std::uint8_t crime_type, bool with_victim,
                                                  world::object::ObjId victim);

// Where a squad's crime happened and its type (the order type; 0 for none).
struct CrimePlace {
  std::int16_t x = -1;
  std::int16_t y = -1;
  std::uint8_t crime_type = 0;
};

// A crime of the actor (a squad or lieutenant) and his "hoods": the victim
// checks, the event with every perpetrator, suspicion, the gang's crime
// count, witnesses thinned by the actor's stealth and the groups told.
std::optional<world::object::ObjId> commit(world::World& world, people::PeopleRun& run, const world::Person* person,
                                           world::object::ObjId actor, CrimePlace place, bool with_victim,
                                           world::object::ObjId victim);

// The tipper, a person who likes the gangster's gang above 200, tells the
// police of his deed against him; true when an event was tipped.
bool tip(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId tipper);
// As `tip`, the tipper being the controller of the building at (x, y).
bool tip_on_tile(world::Person& person, world::World& world, people::PeopleRun& run, std::int16_t x, std::int16_t y);
// The person's own deed against the tipper, committed alone and tipped.
std::optional<world::object::ObjId> tip_simple(world::Person& person, world::World& world, people::PeopleRun& run,
                                               world::object::ObjId tipper);

}  // namespace sim::combat::crime_commit
