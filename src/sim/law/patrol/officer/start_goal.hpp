#pragma once
// Starting a law officer's head goal.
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

void start_goal(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::officer
