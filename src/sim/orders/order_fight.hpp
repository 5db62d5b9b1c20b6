#pragma once
// The assault and kill step.
#include <cstdint>

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_fight {

// Assault (kill false) and kill (true).
void step(world::Person& person, world::World& world, people::PeopleRun& run, bool kill);

}  // namespace sim::orders::order_fight
