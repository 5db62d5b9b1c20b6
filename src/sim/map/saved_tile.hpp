#pragma once
// The saved city's tile record at a tile position.
#include <cstddef>
#include <cstdint>

#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::map::saved_tile {

// None off the map, for a missing block or a cell past its tile list.
inline const formats::save::city::Tile* at(const world::World& w, std::int64_t x, std::int64_t y) {
  if (!w.on_map(x, y)) return nullptr;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x)));
  const auto cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

}  // namespace sim::map::saved_tile
