#pragma once
// The attitude changes an order leaves behind.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::orders::plan_finish {

// Makes the person hostile to the gang slot: its hostility rises by the
// amount, to at least 106.
void attitude_hit(world::World& world, world::object::ObjId person, std::uint8_t slot, std::int16_t amount);

}  // namespace sim::orders::plan_finish
