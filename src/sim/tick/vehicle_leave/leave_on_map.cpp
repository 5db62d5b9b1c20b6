/*
 * Reports its name through base::not_built; the turn codes are not read and no marks change.
 */
#include "sim/tick/vehicle_leave/leave_on_map.hpp"

#include "base/fatal.hpp"

namespace sim::tick::vehicle_leave {

void leave_on_map(world::World&, world::object::ObjId, const std::optional<vehicle_run::TurnCodes>&, map::Map&) {
  base::not_built("sim::tick::vehicle_leave::leave_on_map");
}

}  // namespace sim::tick::vehicle_leave
