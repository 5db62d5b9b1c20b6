#pragma once
// Squad members following their leader's walk.

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::orders::squad_walk {

// Every idle member takes a follow goal holding a copy of the leader's
// current follow list, re-planned from where he stands; the leader's own
// list is smoothed.
void squad_walk(world::Person& leader, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::squad_walk
