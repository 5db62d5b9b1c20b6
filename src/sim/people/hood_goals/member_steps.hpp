#pragma once
#include <cstdint>

// Gang member steps of fights and deaths: beginning to die, the shooting
// goal, the dying goal and tailing.
namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::people::hood_goals {

void begin_dying(world::Person& person, world::World& world, people::PeopleRun& run);
// The head goal is a shooting goal (kind 3).
void shoot_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// The head goal is a dying goal (kind 4).
void hood_die_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// The head goal is a tail (kind 6).
void hood_tail_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// The entry of every killing.
void die(world::World& world, people::PeopleRun& run, std::uint32_t person);
// Sets the person burning.
void set_on_fire(world::World& world, people::PeopleRun& run, std::uint32_t person);

}  // namespace sim::people::hood_goals
