#pragma once
// The police's suspicion of the illegal businesses of the city.
#include <cstddef>

namespace sim::world {
struct World;
}

namespace sim::law::illegal_suspicion {

// Re-anchors the tile's suspicion entries; true when something changed.
bool reset_tile_now(world::World& w, std::size_t block, std::size_t tile);

}  // namespace sim::law::illegal_suspicion
