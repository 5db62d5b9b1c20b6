/*
 * Passes its own qualified name to base::not_built and reads neither argument.
 */
#include "sim/map/gang_bits/hoods.hpp"

#include "base/fatal.hpp"

namespace sim::map::gang_bits {

void hood_know_all(world::World&, world::object::ObjId) { base::not_built("sim::map::gang_bits::hood_know_all"); }

}  // namespace sim::map::gang_bits
