#pragma once
// The tailing steps of a squad gangster.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::tail {

// The head goal is a tail (kind 6).
void gangster_tail_tick(people::Person& person, world::World& world, people::PeopleRun& run);
// The tail's messages turned the head goal into a flight.
void gangster_tail_tick_other(people::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::tick::tail
