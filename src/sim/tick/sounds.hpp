#pragma once
// The street's speech and sound effects.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::sounds {

// The person's gender bit (bit 0 of its look byte); 0 when the look bytes
// are too short or the object has no actor part.
std::uint8_t gender(const world::World& w, world::object::ObjId id);

// Queues a street sound of kind 1 to 6 at fine coordinates.
void play_kind(world::World& world, std::int32_t x, std::int32_t y, std::uint8_t kind);

}  // namespace sim::tick::sounds
