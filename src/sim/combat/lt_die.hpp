#pragma once
// The deaths of lieutenants, gang staff and gang people dying as civilians.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::lt_die {

// A lieutenant's death (his working copy) and a gang staff member's.
void lt_die(world::Person& person, world::World& world, people::PeopleRun& run);
void staff_die(world::World& world, people::PeopleRun& run, world::object::ObjId person);
// A gang person (record kinds 0x1A to 0x1F) whose fall as a civilian ended.
void civilian_die_hood(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::combat::lt_die
