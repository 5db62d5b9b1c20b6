#pragma once
// Alarm messages queued for a police squad leader or an FBI leader.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::patrol::officer {

// Queues the message (source, kind) for the leader's next step.
void queue_message(world::World& world, world::object::ObjId receiver, world::object::ObjId source, std::uint8_t kind);

}  // namespace sim::law::patrol::officer
