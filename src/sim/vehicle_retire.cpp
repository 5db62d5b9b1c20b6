/*
 * Hands its name to base::not_built; neither the vehicle nor drop_links is consulted.
 */
#include "sim/vehicle_retire.hpp"

#include "base/fatal.hpp"

namespace sim::vehicle_retire {

void retire_vehicle(world::World&, world::object::ObjId, bool) { base::not_built("sim::vehicle_retire::retire_vehicle"); }

}  // namespace sim::vehicle_retire
