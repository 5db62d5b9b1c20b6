#pragma once
// Releasing the lane marks of a vehicle that leaves the map.
#include <optional>

#include "sim/tick/vehicle_run/drive_kit.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::map {
struct Map;
}

namespace sim::tick::vehicle_leave {

// Releases the vehicle's marks on the map with its turn codes (none: zeros).
void leave_on_map(world::World& world, world::object::ObjId id, const std::optional<vehicle_run::TurnCodes>& codes,
                  map::Map& map);

}  // namespace sim::tick::vehicle_leave
