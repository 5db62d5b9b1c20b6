#pragma once
// The death of a gangster: his orders' results, his squad's heir.
namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::combat::gangster_die {

void gangster_die(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::combat::gangster_die
