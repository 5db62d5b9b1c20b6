#pragma once
// The per-tile facts of gang slots 4 to 7 in the side tables.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::map::gang_bits {

// Stores gang g's 4-bit value of the tile (wide gangs only).
void set_tile_nibble(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g,
                     std::uint8_t value);
// Gang g no longer knows the tile (wide gangs only).
void tile_forget(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);
// Every wide gang knows the tile.
void tile_know_all(world::World& world, std::uint32_t block, std::uint32_t tile);
// Gang g knows the tile (wide gangs only).
void tile_mark(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);

}  // namespace sim::map::gang_bits
