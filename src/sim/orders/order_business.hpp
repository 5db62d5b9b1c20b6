#pragma once
// The business order step and the bribe and intimidate steps.
#include <cstdint>

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_business {

// Collect protection (kind 7) and extort (kind 18).
void step(world::Person& person, world::World& world, people::PeopleRun& run, std::uint8_t kind);
void bribe_step(world::Person& person, world::World& world, people::PeopleRun& run);
void intimidate_step(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::order_business
