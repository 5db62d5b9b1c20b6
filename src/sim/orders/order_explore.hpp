#pragma once
// The explore step.
#include <cstdint>

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_explore {

void explore_step(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::order_explore
