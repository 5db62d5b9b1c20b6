#pragma once
// The reference repair a squad gangster's tick runs first.

#include "sim/lifecycle/fix_refs_people.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::people::hood_fix_refs {

// The gangster's own references, then those of each live member of his
// "hoods" list.
lifecycle::fix_refs_people::PersonFixCounts gangster_tick_fix(world::World& world, world::object::ObjId id);

}  // namespace sim::people::hood_fix_refs
