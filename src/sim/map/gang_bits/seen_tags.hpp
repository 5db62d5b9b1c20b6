#pragma once
// The high bits of the seen-list tags (bit k of an actor's nibble belongs
// to entry k), kept in the world's wide-gang tables.
#include <cstdint>

#include "sim/world/world.hpp"

namespace sim::map::gang_bits {

// The id's nibble; 0 when it has none.
std::uint8_t seen_tags_hi(const world::World& w, world::ObjId id);
// Keeps the low four bits of value; 0 removes the entry.
void set_seen_tags_hi(world::World& w, world::ObjId id, std::uint8_t value);

}  // namespace sim::map::gang_bits
