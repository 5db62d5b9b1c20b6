#pragma once
// The gangsters' orders carried to their squads.
namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::gangster_orders {

// Copies the leader's order and goals to every member of its squad.
void copy_order_to_squad(people::Person& leader, world::World& world, people::PeopleRun& run);

}  // namespace sim::tick::gangster_orders
