#pragma once
// Waiting, cancelling and clearing the queued orders of the gang people.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "formats/save/objects/person_route.hpp"
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::orders::order_wait {

// Returns a car to the game: it leaves the owner's list of that name (and
// that owner) and joins the world's list row 11 once.
void car_to_game_list(world::World& world, world::object::ObjId owner, std::string_view list,
                      world::object::ObjId car);
// Clears the person's queued orders.
void clear_queue_88(world::World& world, world::object::ObjId id);

// The step of the wait order (type 30).
void wait_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Replaces the person's order by a wait order on the spot.
void wait_order(world::Person& person, world::World& world, people::PeopleRun& run);
// Cancels the person's current order.
void cancel_order(world::Person& person, world::World& world, people::PeopleRun& run);

// Whether the person is out of the street: removed, no person, or busy dying.
bool gone(const world::World& world, world::object::ObjId person);
// The flags of the person's hood base; 0 without one.
std::uint32_t hood_flags(const world::World& world, world::object::ObjId person);
// The order's flag word ANDed and ORed, with bits 13 and 14 cleared.
void mask(world::Person& person, std::uint16_t and_mask, std::uint16_t or_mask);
std::uint16_t flags_of(const formats::save::objects::person::RouteHead& order);
// Writes the flags without `Wait`, then makes the person wait.
void squad_wait_order(world::Person& person, world::World& world, people::PeopleRun& run, std::uint16_t flags);

}  // namespace sim::orders::order_wait
