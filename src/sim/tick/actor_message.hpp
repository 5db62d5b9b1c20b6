#pragma once
// The people's tag bytes of their seen lists, kept in the world's actor tag
// map (`World::message_marks`).
#include <cstdint>

#include "sim/world/world.hpp"

namespace sim::tick::actor_message {

// The id's tag byte; 0 when it has none.
std::uint8_t tag(const world::World& w, world::ObjId id);
// Sets the id's tag byte; 0 removes the entry.
void set_tag(world::World& w, world::ObjId id, std::uint8_t value);

}  // namespace sim::tick::actor_message
