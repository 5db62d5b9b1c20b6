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

// Starts the head goal of an officer with an order: a shooting goal first
// takes the weapon byte of the officer's record as its look (0 for anybody
// who is no officer).
void start_goal(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::officer
