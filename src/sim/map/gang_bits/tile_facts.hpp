#pragma once
// The per-tile facts of gang slots 4 to 7 beyond the four that tiles.hpp
// declares, and the readers that cover both halves.
#include <cstdint>

#include "sim/map/gang_bits/tiles.hpp"

namespace sim::world {
struct World;
}

namespace sim::map::gang_bits {

// The side tables' key of a tile.
constexpr std::uint32_t tile_key(std::uint32_t block, std::uint32_t tile) { return block << 5 | tile; }

// ---- wide gangs only ----
bool tile_knows(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);
std::uint8_t tile_attack(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);
std::uint8_t tile_nibble(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);
// As tile_mark at a tile position, after the checks of knows_at.
void mark_at(world::World& world, std::int16_t x, std::int16_t y, std::uint32_t g);
// 0 becomes 1, anything else 3.
void tile_attack_bump(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);
// Gang g's two bits of an attack-mark byte (gangs 0 to 3): 0 becomes 1,
// anything else 3.
inline void attack_mark(std::uint8_t& byte, std::uint32_t g) {
  if (g > 3) return;
  const std::uint32_t field = (byte >> (2 * g)) & 3;
  byte = static_cast<std::uint8_t>(byte | ((field != 0 ? 3u : 1u) << (2 * g)));
}
// Gang g's attack mark on the tile's building, in its own two bits of
// `attack_marks` for gangs 0 to 3 (0 becomes 1, anything else 3), then in the side
// table for gangs 4 to 7. Stamps the block; false without a building.
bool building_attack_mark(world::World& world, std::uint32_t block, std::uint32_t tile, std::uint32_t g);

// ---- every wide gang ----
void tile_forget_all(world::World& world, std::uint32_t block, std::uint32_t tile);
void tile_attack_clear(world::World& world, std::uint32_t block, std::uint32_t tile);
void tile_nibbles_clear(world::World& world, std::uint32_t block, std::uint32_t tile);
void tile_reset(world::World& world, std::uint32_t block, std::uint32_t tile);

// ---- both halves ----
// Gang g knows the tile: bit g of the record's own byte below 4, the side
// table for 4 to 7.
bool knows(const world::World& world, std::uint32_t block, std::uint32_t tile, std::uint8_t own, std::uint32_t g);
// The same at a tile position; false off the map and on tiles without gang bytes.
bool knows_at(const world::World& world, std::int16_t x, std::int16_t y, std::uint32_t g);

}  // namespace sim::map::gang_bits
