#pragma once
// A law officer's order list: taking the next order, putting the current
// one back, the squad's copy of its boss's order and the escorts a boss
// drops when his arrest marker is done. The entries' links are their
// queued targets (entry, 0) and "routes_78.step" (entry, step); the
// current order's are its route target and "route.step".
#include <vector>

#include "formats/save/objects/person.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// The order list of a policeman, detective, FBI agent or FBI leader; none
// for other objects.
std::vector<formats::save::objects::person::Route>* order_list(world::World& world, world::object::ObjId id);
// Makes the first entry of the order list the current order, with its
// steps as the goals; without one the officer keeps no order.
void queue_pop(world::Person& officer, world::World& world);
// Puts the current order back at the front of the list, without goals.
void queue_push_front(world::Person& officer, world::World& world, people::PeopleRun& run);
// The order a member without one is given before the copy: numbered from
// the run's order counter, which moves on by one.
formats::save::objects::person::RouteHead blank_order(people::PeopleRun& run);

}  // namespace sim::law::patrol::officer

namespace sim::law::patrol::squad {

// Hands the boss's order, goals and target to every member standing by.
void copy_order_to_squad(world::Person& boss, world::World& world, people::PeopleRun& run);
// When the boss's arrest marker is done: leaves it and drops the escorts.
void drop_done_marker(world::Person& boss, world::World& world, people::PeopleRun& run);
// Drops a current escort order and the escort entries of the order list,
// their links following the list.
void drop_escorts(world::Person& boss, world::World& world);
// Takes the next order, hands it to the squad and starts its first goal.
void next_order(world::Person& boss, world::World& world, people::PeopleRun& run);

}  // namespace sim::law::patrol::squad
