#pragma once
// A law officer in the street: policeman (record type 0x11), detective
// (0x12), FBI agent (0x13) or FBI leader (0x14), stepped by its own engine.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/people/people_run.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// One tick of the officer, whose slot is not dead: takes its kept copy
// (people::kept), runs the engine and stores it back.
void tick(world::World& world, people::PeopleRun& run, std::uint8_t& scratch, world::object::ObjId officer,
          std::uint32_t options);

// Drops the head goal, plans the walk to the first walking goal again and
// starts the next goal.
void finish_goal(world::Person& person, world::World& world, people::PeopleRun& run);
// Puts a watch goal of `ticks` ticks on the object at the head of the list.
void push_watch(world::goals::GoalList& goals, std::uint8_t flag, std::uint16_t ticks, world::object::ObjId watched);

// The officer's squad boss (his squad link): whether it names a live object, and
// the id it names (0 when it names none).
std::pair<bool, world::object::ObjId> boss(const world::World& world, world::object::ObjId officer);
// The person's (hostility, fear) towards the gang slot; (0, 0) above slot 7
// or for an object without an actor part.
std::pair<std::uint8_t, std::uint8_t> attitude(const world::World& world, world::object::ObjId person,
                                               std::uint8_t slot);
// Writes the officer's gang-area bits: the low byte for policemen and
// detectives, the low three bytes for FBI agents and leaders.
void set_bits_90(world::World& world, world::object::ObjId officer, std::uint32_t bits);
// The weapon byte of a law officer's record; 0 for anybody else.
std::uint8_t record_weapon(const world::World& world, world::object::ObjId id);
// The second combat byte of a law officer's record (its aim); 0 for others.
std::uint8_t record_aim(const world::World& world, world::object::ObjId id);

// Removes every seen-list link.
void week_clears_seen_links(std::vector<world::object::Link>& links);

}  // namespace sim::law::patrol::officer
