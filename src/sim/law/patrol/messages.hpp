#pragma once
// Messages to law officers and their walks.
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
}  // namespace sim::people

namespace sim::law::patrol::officer {

// A message to a policeman or an FBI agent; `settings` packs the fault
// flags GB2, GP4 and GQ10 into bits 0-7, 8-15 and 16-23.
void officer_message(world::Person& person, world::World& world, people::PeopleRun& run,
                     world::object::ObjId sender, std::uint8_t code, std::uint32_t settings);
// Plans the walk to the person's first walking goal again.
void replan_to_first_walk(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::officer

namespace sim::law::patrol::messages {

// A message to a police squad leader or an FBI leader.
void boss_message(world::Person& person, world::World& world, people::PeopleRun& run,
                  world::object::ObjId sender, std::uint8_t code, std::uint32_t settings);
// The leader's car arrived.
void car_arrived(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::messages
