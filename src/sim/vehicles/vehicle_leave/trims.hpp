#pragma once
// Repairs of the saved city's lane reservation counters: lowered to what the
// vehicles present still reserve, and cleared where no vehicle names the
// tile. Each answers the number of saved tiles it changed.
#include <cstddef>

namespace sim::world {
struct World;
}

namespace sim::vehicles::vehicle_leave {

std::size_t trim_lane_counts(world::World& world);
std::size_t clear_orphan_lanes(world::World& world);

}  // namespace sim::vehicles::vehicle_leave
