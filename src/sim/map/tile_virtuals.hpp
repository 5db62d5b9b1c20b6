#pragma once
// Questions about the building on a tile, following anchors.
#include <cstdint>
#include <optional>

namespace sim::world {
struct World;
}

namespace sim::map::tile_virtuals {

// The kind answer of the building at the tile, none where there is none.
std::optional<std::uint8_t> kind_20_world(const world::World& world, std::int16_t x, std::int16_t y);

}  // namespace sim::map::tile_virtuals
