#pragma once
// Order queues of the gang people.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::orders::order_steps4 {

// Clears the person's queued orders.
void clear_queue_88(world::World& world, world::object::ObjId id);

}  // namespace sim::orders::order_steps4
