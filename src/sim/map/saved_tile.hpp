#pragma once
// The saved city's tile record at a tile position.
#include <cstddef>
#include <cstdint>

#include "sim/world/world.hpp"

namespace sim::map::saved_tile {

// None off the map, for a missing block or a cell past its tile list.
inline const formats::save::city::Tile* at(const world::World& w, std::int64_t x, std::int64_t y) {
  if (!w.on_map(x, y)) return nullptr;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(y / 5) * w.game.city.width + static_cast<std::size_t>(x / 5));
  const auto cell = static_cast<std::size_t>(y % 5 * 5 + x % 5);
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

}  // namespace sim::map::saved_tile
