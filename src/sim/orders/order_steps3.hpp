#pragma once
// Guard, raid and attack steps.
#include <cstdint>

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_steps3 {

void guard_step(world::Person& person, world::World& world, people::PeopleRun& run);
void raid_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Bomb (25), smash up (27) and torch (28).
void attack_step(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t type);

}  // namespace sim::orders::order_steps3
