#pragma once
// Releasing the lane marks of a vehicle that leaves the map.
#include <optional>

#include "sim/world/drive_kit.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::vehicles::vehicle_leave {

// Releases the vehicle's marks on the map with its turn codes (none: zeros):
// its slot 0 and counted reservations, and the marks of its destination
// tile. Only trams, trucks and cars are handled; their records are left as
// they are.
void leave_marks(const world::World& world, world::object::ObjId id, const std::optional<world::TurnCodes>& codes,
                 world::map::Map& map);
void leave_on_map(world::World& world, world::object::ObjId id, const std::optional<world::TurnCodes>& codes,
                  world::map::Map& map);

}  // namespace sim::vehicles::vehicle_leave
