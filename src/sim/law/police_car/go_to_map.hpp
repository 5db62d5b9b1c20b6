#pragma once
// The map the plan code routes a vehicle on for its destination.
#include <optional>
#include <span>

#include "sim/map/behaviour/pos.hpp"
#include "sim/law/police_car/tile_mark.hpp"

namespace sim::map {
struct Map;
}

namespace sim::law::police_car {

// The city map, or a copy with the change list applied (made in `copy`).
const map::Map& go_to_map(const map::Map& city, std::span<const TileMark> changes, const map::behaviour::Pos& dest,
                          std::optional<map::Map>& copy);

}  // namespace sim::law::police_car
