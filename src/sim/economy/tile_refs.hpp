#pragma once
// Clearing the controller and owner of some tiles of a block in place,
// keeping the tile links' indexes and their kept map.
#include <cstdint>
#include <span>

namespace sim::world {
struct World;
}

namespace sim::economy::tile_refs {

// Clears both references of every tile link of the block whose tile is one
// of `tiles`.
void clear(world::World& w, std::uint32_t block, std::span<const std::uint32_t> tiles);

}  // namespace sim::economy::tile_refs
