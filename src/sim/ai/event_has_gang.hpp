#pragma once
// Whether a crime event's perpetrators include a member of a gang.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai {

// True when one of the event's "+0x10" links names a gang member (classes
// 20 to 25) whose flags give the slot.
bool event_has_gang(const world::World& world, world::object::ObjId event, std::uint32_t slot);

}  // namespace sim::ai
