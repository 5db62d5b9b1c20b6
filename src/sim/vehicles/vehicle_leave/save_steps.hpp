#pragma once
// What the save of a running game asks of the vehicles: the clean-up of
// lanes no vehicle holds, the trim of the lanes' counts, and the map of the
// week's vehicle marks. The save calls them through save_steps(); tests swap
// an entry with base::TableSwap.
#include <cstddef>

#include "base/thread_table.hpp"
#include "sim/vehicles/vehicle_leave/trims.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"

namespace sim::vehicles::vehicle_leave {

struct SaveSteps {
  std::size_t (*clear_orphan_lanes)(world::World&) = &vehicle_leave::clear_orphan_lanes;
  std::size_t (*trim_lane_counts)(world::World&) = &vehicle_leave::trim_lane_counts;
  world::map::Map (*week_map)(const world::World&) = &vehicle_leave::week_map;
  static constexpr SaveSteps standard() { return SaveSteps{}; }
};

// This thread's table (base::thread_table).
inline const SaveSteps& save_steps() { return base::thread_table<SaveSteps>(); }

}  // namespace sim::vehicles::vehicle_leave
