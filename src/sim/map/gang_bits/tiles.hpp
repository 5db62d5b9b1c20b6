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

// The tile facts the tile controller and the business orders write when a
// tile changes hands or becomes known; the controller's tests swap an entry
// with base::TableSwap.
struct TileMarks {
  void (*set_tile_nibble)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t, std::uint8_t);
  void (*tile_forget)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t);
  void (*tile_know_all)(world::World&, std::uint32_t, std::uint32_t);
  void (*tile_mark)(world::World&, std::uint32_t, std::uint32_t, std::uint32_t);

  static TileMarks standard() {
    return {&gang_bits::set_tile_nibble, &gang_bits::tile_forget, &gang_bits::tile_know_all, &gang_bits::tile_mark};
  }
};

}  // namespace sim::map::gang_bits
