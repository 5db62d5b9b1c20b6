#pragma once
// Close combat of a gang member whose head goal is a fight (kind 13).
namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::combat::melee_phases {

void hood_phase7(world::Person& person, world::World& world, people::PeopleRun& run);
void gangster_phase7(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::combat::melee_phases
