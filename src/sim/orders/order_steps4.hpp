#pragma once
// Waiting, cancelling and the order queues of the gang people, and the
// steps of the business, recruit, kidnap and export orders.
#include <string_view>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::orders::order_steps4 {

// Returns the first car of the owner's list to the game: it leaves the
// list and its owner and joins the world's list row 11.
void car_to_game_list(world::World& world, world::object::ObjId owner, std::string_view list);
// Clears the person's queued orders.
void clear_queue_88(world::World& world, world::object::ObjId id);

// The step of the wait order (type 30).
void wait_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Replaces the person's order by a wait order on the spot.
void wait_order(world::Person& person, world::World& world, people::PeopleRun& run);
// Cancels the person's current order.
void cancel_order(world::Person& person, world::World& world, people::PeopleRun& run);

void own_business_step(world::Person& person, world::World& world, people::PeopleRun& run);
void donate_step(world::Person& person, world::World& world, people::PeopleRun& run);
void set_up_step(world::Person& person, world::World& world, people::PeopleRun& run);
void recruit_step(world::Person& person, world::World& world, people::PeopleRun& run);
void kidnap_step(world::Person& person, world::World& world, people::PeopleRun& run);
void export_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Appends a person-found entry for the person to the local player's report.
void add_found_report(world::World& world, world::object::ObjId person);

}  // namespace sim::orders::order_steps4
