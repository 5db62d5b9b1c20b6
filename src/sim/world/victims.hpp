#pragma once
// How many live crime events name each object as victim ("+0x44").
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world {

// One count per slot of the store, taken over the listed crime-event slots;
// dead slots and other objects add nothing, a slot beyond the store stops
// the program.
std::vector<std::uint32_t> victim_counts_of(const world::World& world, std::span<const object::ObjId> events);

// The same over every live crime event of the store, in slot order.
std::vector<std::uint32_t> victim_counts_by_index(const world::World& world);

// The counts over every live crime event, by object, whatever the size of
// the store.
std::map<object::ObjId, std::uint32_t> victim_counts(const world::World& world);

// The count of one object, capped at 255.
std::uint8_t victim_count(const world::World& world, object::ObjId victim);

}  // namespace sim::world
