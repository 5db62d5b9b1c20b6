#pragma once
// A person's hold on the building he lives in, let go.
#include <cstdint>
#include <optional>
#include <utility>

#include "sim/world/object.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}
namespace sim::world {
struct World;
}

namespace sim::combat::building_attack {

// When the person controls the building of his home tile (`spot_x`, `spot_y`,
// a building tile on the map), its controller is cleared: that controller
// tile's (block, tile). Otherwise none.
std::optional<std::pair<std::uint32_t, std::uint32_t>> actor_release_home(world::World& world, const world::map::Map& map,
                                                                          world::object::ObjId person);

}  // namespace sim::combat::building_attack
