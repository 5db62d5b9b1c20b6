#pragma once
// Goals of civilians that belong to the gang people's goal code: dying and
// the fire goal.
namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::people::hood_goals {

void civilian_die_tick(world::Person& person, world::World& world, people::PeopleRun& run);
void fire_tick(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::people::hood_goals
