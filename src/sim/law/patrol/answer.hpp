#pragma once
// The answer queues of the police.
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::answer {

// Clears the person's answer queue.
void clear_queue_140(world::World& world, world::object::ObjId id);

}  // namespace sim::law::patrol::answer
