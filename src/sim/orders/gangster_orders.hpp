#pragma once
// The gangsters' orders carried to their squads.
#include <cstdint>

#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::gangster_orders {

// Copies the leader's order and goals to every member of its squad.
void copy_order_to_squad(world::Person& leader, world::World& world, people::PeopleRun& run);

// The squad's reaction to a rival gang member: compare strengths, then
// fight, flee or take the fight order.
void fight_gang(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target,
                std::uint8_t extra, std::uint8_t code);
// The squad's reaction to law officers in sight.
void fight_officers(world::Person& person, world::World& world, people::PeopleRun& run,
                    world::object::ObjId target);

}  // namespace sim::orders::gangster_orders
