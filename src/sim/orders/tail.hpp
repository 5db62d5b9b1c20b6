#pragma once
// The tailing steps of a squad gangster.
namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::tail {

// The step of the tail order (type 29).
void step(world::Person& person, world::World& world, people::PeopleRun& run);
// The head goal is a tail (kind 6).
void gangster_tail_tick(world::Person& person, world::World& world, people::PeopleRun& run);
// The tail's messages turned the head goal into a flight.
void gangster_tail_tick_other(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::tail
