#pragma once
// Where an officer or a squad goes next: a random point of an area, and
// whether a trip is long enough to drive.
#include <cstdint>
#include <optional>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/pos.hpp"

namespace sim::world::map {
struct Map;
}
namespace sim::core::rng {
struct GameRng;
}

namespace sim::law::patrol::point {

// A random pavement point of the area grid, none within `tries`.
std::optional<world::Pos> pick_point(const world::map::Map& map, core::rng::GameRng& rng,
                                     const formats::save::objects::BitGrid& grid, std::uint32_t tries);
// Whether the trip from `from` (the car at `car`) to `to` is better driven.
bool drives(const world::map::Map& map, const world::Pos& from, const std::optional<world::Pos>& car,
            const world::Pos& to);

}  // namespace sim::law::patrol::point
