#pragma once
// How many live crime events name each object as victim ("+0x44").
#include <cstdint>
#include <span>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::fix_refs {

// One count per slot of the store, taken over the listed crime-event slots;
// dead slots and other objects add nothing, a slot beyond the store stops
// the program.
std::vector<std::uint32_t> victim_counts_of(const world::World& world, std::span<const world::object::ObjId> events);

// The same over every live crime event of the store, in slot order.
std::vector<std::uint32_t> victim_counts_by_index(const world::World& world);

}  // namespace sim::fix_refs
