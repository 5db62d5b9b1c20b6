/*
 * Passes the drive step's name to base::not_built and uses no argument.
 */
#include "sim/tick/vehicle_run/drive.hpp"

#include "base/fatal.hpp"

namespace sim::tick::vehicle_run {

void drive_with(world::World&, DriveCtx&, world::object::ObjId) { base::not_built("sim::tick::vehicle_run::drive_with"); }

}  // namespace sim::tick::vehicle_run
