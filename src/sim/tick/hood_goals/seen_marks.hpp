#pragma once
// The marks that a person was seen by a gang code.
#include <cstdint>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::hood_goals {

void seen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang);
void unseen_by_gang(world::World& world, world::object::ObjId person, std::uint8_t gang);

}  // namespace sim::tick::hood_goals
