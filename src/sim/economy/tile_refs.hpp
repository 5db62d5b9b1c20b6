#pragma once
// Clearing the controller and owner of some tiles of a block in place,
// keeping the tile links' indexes and their kept map.
#include <cstdint>
#include <span>

#include "sim/core/env_switch.hpp"

namespace sim::world {
struct World;
}

namespace sim::economy::tile_refs {

// Clears both references of every tile link of the block whose tile is one
// of `tiles`, reaching them through the links' index.
void clear(world::World& w, std::uint32_t block, std::span<const std::uint32_t> tiles);

// QZ_TILE_REFS_VERIFY: each clear is compared with a walk of every link.
inline constinit core::EnvCell TILE_REFS_VERIFY{"QZ_TILE_REFS_VERIFY", core::EnvRule::SetNotZero};

}  // namespace sim::economy::tile_refs
