#pragma once
// Damage looks of building tiles: damaged and destroyed looks, rubble.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::combat::damage_looks {

// Applies the damage looks to the inner three by three tiles of the block.
void refresh_block(world::World& world, std::int32_t block_x, std::int32_t block_y);

}  // namespace sim::combat::damage_looks
