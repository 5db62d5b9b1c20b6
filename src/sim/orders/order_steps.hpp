#pragma once
// The order step machine of a squad gangster: the dispatch by order type,
// the squad test, and the order queue (next order, drop, no order, return).
#include <cstdint>
#include <string_view>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::order_steps {

// The name text of the step routine of an order type 0..31.
std::string_view step_name(std::uint8_t type);

// One step of the order of a gangster with no goals: the step machine of
// its order type; types without one end the order.
void step(world::Person& person, world::World& world, people::PeopleRun& run);

// Whether the gangster's squad is ready to move on.
bool squad_ready(const world::World& world, world::object::ObjId person);

// Pushes a squad wait goal at the front of the person's goals and starts it.
void push_stop_wait(world::Person& person, world::World& world, people::PeopleRun& run);

// Ends the current order (report, lieutenant notice, alarm) and starts the next.
void next_order(world::Person& person, world::World& world, people::PeopleRun& run);
// Drops the current order and goals and makes the first queued order current.
void drop_order_pop_queue(world::Person& person, world::World& world);
// For a person without an order: the next order, else home to a base.
void no_order(world::Person& person, world::World& world, people::PeopleRun& run);
// The step of return to base (returning) and lie low.
void return_step(world::Person& person, world::World& world, people::PeopleRun& run, bool returning);
// Raises the reschedule request of the person's lieutenant.
void ask_reschedule(world::World& world, world::object::ObjId person);
// Sets or clears bit 0 of `b_2` for the person and his squad.
void set_b8_bit1(world::World& world, world::object::ObjId person, bool on);

// Walks the leader to the target; up to n members only turn towards it.
void walk_squad_n(world::Person& person, world::World& world, people::PeopleRun& run, std::int32_t n);
inline void walk_squad(world::Person& person, world::World& world, people::PeopleRun& run) {
  walk_squad_n(person, world, run, -1);
}
// Moves the target to a random street position within 25 of it.
void target_spread(world::Person& person, world::World& world, const world::map::Map& map);
// Sends the leader (driving when that is better) and his squad to the target.
void walk_to_target(world::Person& person, world::World& world, people::PeopleRun& run);

// The step of the go-to order.
void goto_step(world::Person& person, world::World& world, people::PeopleRun& run);
// The step of patrol and ambush.
void block_walk_step(world::Person& person, world::World& world, people::PeopleRun& run, bool ambush);

}  // namespace sim::orders::order_steps
