#pragma once
// How attacks on buildings see a city tile.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::world {

// The tile's class: 0 a building tile that stands for itself, 1 the main
// tile of a building, 2 a part (main_block and main_tile name the main
// tile), 3 a tile of a kind-8 group, 4 no building. Every class but 2
// names the tile itself as its main tile.
struct TileClass {
  std::uint8_t cls = 4;
  std::uint8_t kind = 0;
  std::uint32_t main_block = 0;
  std::uint32_t main_tile = 0;
  bool operator==(const TileClass&) const = default;
};

// The block and its tile must exist; otherwise the program stops.
TileClass tile_class(const world::World& world, std::uint32_t block, std::uint32_t tile);

}  // namespace sim::world
