#pragma once
// The order queue of a gang person: making the first queued order current.
#include <cstddef>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::order_queue {

// Whether the class keeps a queue of orders.
bool has_queue(const world::World& world, world::object::ObjId id);

// Takes the first queued route of a person with a queue: its steps become
// his goals (the queued step links fill the goals' targets), its head his
// order, and the queue's links move up one place. False, with the person
// unchanged, when there is none.
bool take_queued(world::Person& person, world::World& world);

// Removes queued order n of a person with a queue, with its links; the
// later orders' links move up one place. False when there is no such order.
bool drop_queued(world::World& world, world::object::ObjId id, std::size_t n);

}  // namespace sim::orders::order_queue
