#pragma once
// The people's street sounds.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::sounds {

// The person's gender bit (bit 0 of its look byte); 0 when the look bytes
// are too short or the object has no actor part.
std::uint8_t gender(const world::World& w, world::object::ObjId id);

}  // namespace sim::tick::sounds
