#pragma once
// Messages between the people of the street.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::messages {

// Delivers the messages queued for the person; may change its goals.
void deliver_pending(people::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::tick::messages
