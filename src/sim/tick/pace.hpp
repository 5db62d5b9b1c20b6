#pragma once
// Squad members keeping pace with their leader.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::pace {

// Releases the person's pace slot.
void release(people::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::tick::pace
