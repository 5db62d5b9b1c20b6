#pragma once
// The stop queues of the trams around their drive. A queue entry is a
// "players" link of the world's own links: target the tram, numbers its
// line, the key of its direction and a place number.
#include <cstdint>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct TickState;
}

namespace sim::vehicles::tram {

// Whether the tram may be driven this tick: a tram waiting off the map to
// enter goes when it is first in its queue or far enough behind the tram
// ahead. Every other object may be driven.
bool pre(world::World& world, world::object::ObjId id, people::TickState& tick);
// Anim kind after the drive; at the line's end off the map the tram turns
// round and moves to the queue of its new direction.
void post(world::World& world, world::object::ObjId id, people::TickState& tick);

// The trams of one queue, in link order.
std::vector<world::object::ObjId> queue(const world::World& world, std::uint32_t line, std::uint32_t key);
// The place number of a new entry: one above the queue's largest, 0 for
// an empty queue.
std::uint32_t queue_place(const world::World& world, std::uint32_t line, std::uint32_t key);

}  // namespace sim::vehicles::tram
