#pragma once
// Goals of gang people: starting the head goal and the periodic pruning
// and looking around.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::hood_goals {

// Starts a gang person's head goal (facing, first animation step, draws).
void start_goal(people::Person& person, world::World& world, people::PeopleRun& run);
// Drops finished goals and looks around the hood's tiles.
void prune_and_look(people::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::tick::hood_goals
