#pragma once
// The people lists the weekly turn keeps on the world.
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::week_people {

// The world's most-wanted list (its links "g_1e4"), in order; entries whose
// target is not resolved to an object are left out.
std::vector<world::object::ObjId> most_wanted(const world::World& w);

}  // namespace sim::people::week_people
