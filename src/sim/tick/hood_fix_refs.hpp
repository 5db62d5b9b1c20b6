#pragma once
// The reference repair a squad gangster's tick runs first.
#include "sim/fix_refs_people/counts.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::tick::hood_fix_refs {

// The gangster's own references, then those of each live member of his
// "hoods" list.
fix_refs_people::PersonFixCounts gangster_tick_fix(world::World& world, world::object::ObjId id);

}  // namespace sim::tick::hood_fix_refs
