#pragma once
// Starting a law officer's head goal.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::patrol::officer {

void start_goal(tick::people::Person& person, world::World& world, tick::people::PeopleRun& run);

}  // namespace sim::patrol::officer
