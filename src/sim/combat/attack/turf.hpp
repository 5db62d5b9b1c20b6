#pragma once
// Gang people opening fire: one person, a squad spread over the target's
// group, and a gang's answer to an attack on its turf.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::attack {

inline constexpr const char* NOTE_DEEP_SQUADS = "gangster_attack: squads nested deeper than 8";

// The person opens fire on the target: a weapon goal put in front and
// started, for an armed person who can act and is not shooting already.
void hood_attack(world::Person& person, world::World& world, people::PeopleRun& run, bool attack,
                 world::object::ObjId target);
// The person fires at the first visible person of the target's group and
// his squad at the others.
void gangster_attack(world::Person& person, world::World& world, people::PeopleRun& run, bool attack,
                     world::object::ObjId target);

// A gang person whose order guards his gang's turf answers a rival
// gangster's attack: he leaves when the odds hold, else fights if armed.
void turf_answer(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId attacker);

}  // namespace sim::combat::attack
