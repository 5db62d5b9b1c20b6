#pragma once
// The vehicle steps the tick runs: one vehicle's drive, and the marks of a
// vehicle leaving the map. The tick and the delivery trucks' drive in the
// people pass call them through vehicle_steps(); tests swap an entry with
// base::TableSwap.
#include <optional>

#include "base/thread_table.hpp"
#include "sim/vehicles/vehicle_leave/leave_on_map.hpp"
#include "sim/vehicles/vehicle_run/drive.hpp"

namespace sim::vehicles {

struct VehicleSteps {
  void (*drive_with)(world::World&, vehicle_run::DriveCtx&, world::object::ObjId) = &vehicle_run::drive_with;
  void (*leave_on_map)(world::World&, world::object::ObjId, const std::optional<world::TurnCodes>&,
                       world::map::Map&) = &vehicle_leave::leave_on_map;
  static constexpr VehicleSteps standard() { return VehicleSteps{}; }
};

// This thread's table (base::thread_table).
inline const VehicleSteps& vehicle_steps() { return base::thread_table<VehicleSteps>(); }

}  // namespace sim::vehicles
