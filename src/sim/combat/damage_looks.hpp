#pragma once
// Damage looks of building tiles: the damaged look of smashed and burned
// tiles, the ruin looks of destroyed ones and the rubble they spill onto
// the street beside them.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::combat::damage_looks {

// The tile's damage state 0..7 (that of the main tile for a part of a
// larger building); 0 for a tile without a building record.
std::uint8_t tile_state(const world::World& world, std::uint32_t block, std::uint32_t tile);
// Shows the tile's damage state: states 1 and 2 set the damaged look,
// state 3 rebuilds the tile as a ruin (one draw a layer below the top).
void tile_damage_look(world::World& world, std::uint32_t block, std::uint32_t tile);
// Applies the damage looks to the inner three by three tiles of the block.
void refresh_block(world::World& world, std::int32_t block_x, std::int32_t block_y);
// `refresh_block` of the block holding the tile.
void refresh_block_of(world::World& world, std::int32_t x, std::int32_t y);
// Rubble on the street tiles beside (x, y).
void add_rubble(world::World& world, std::int32_t x, std::int32_t y);

}  // namespace sim::combat::damage_looks
