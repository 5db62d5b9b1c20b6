#pragma once
// The map the plan code routes a vehicle on for its destination.
#include <optional>
#include <span>

#include "sim/world/pos.hpp"
#include "sim/world/tile_mark.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::law::police_car {

// The city map, or a copy with the change list applied (made in `copy`).
const world::map::Map& go_to_map(const world::map::Map& city, std::span<const world::TileMark> changes, const world::Pos& dest,
                          std::optional<world::map::Map>& copy);

}  // namespace sim::law::police_car
