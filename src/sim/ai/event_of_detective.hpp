#pragma once
// The crime event a detective works on.
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::ai {

// The first event of the police's "events" list whose detective ("+0x2C")
// is the person; none without a police object.
std::optional<world::object::ObjId> event_of_detective(const world::World& world, world::object::ObjId person);

}  // namespace sim::ai
