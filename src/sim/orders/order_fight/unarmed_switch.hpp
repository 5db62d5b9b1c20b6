#pragma once
// A beaten squad's way out of close combat.
namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::orders::order_fight {

// Ends the squad's close combat and switches it to its unarmed course.
void unarmed_switch(world::Person& person, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::order_fight
