#pragma once
// The saved city's tile record at a tile position.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "sim/world/block_grid.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::map::saved_tile {

// None off the map, for a missing block or a cell past its tile list.
inline const formats::save::city::Tile* at(const world::World& w, std::int64_t x, std::int64_t y) {
  if (!w.on_map(x, y)) return nullptr;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x)));
  const auto cell = static_cast<std::size_t>(world::tile_in_block(x, y));
  return b && cell < b->tiles.size() ? &b->tiles[cell] : nullptr;
}

// A saved tile with its position.
struct CityTile {
  std::int32_t x = 0, y = 0;
  const formats::save::city::Tile* tile = nullptr;
};

// The tiles with a kind-3 or kind-8 body, x outer and y inner. The blocks
// are read in storage order, then the tiles found sorted.
inline std::vector<CityTile> business_body_tiles(const world::World& w) {
  namespace city = formats::save::city;
  std::vector<CityTile> out;
  const std::int32_t bw = w.city_width(), bh = w.city_height();
  if (bw <= 0 || bh <= 0) return out;
  const auto width = static_cast<std::size_t>(bw);
  const std::size_t count = std::min(w.game.city.blocks.size(), width * static_cast<std::size_t>(bh));
  const auto summary = world::tile_summary::of(w.game.city.blocks);
  constexpr auto K3 = city::body_index_of<city::body::Kind3>(), K8 = city::body_index_of<city::body::Kind8>();
  for (std::size_t j = 0; j < count; ++j) {
    const city::Block* block = w.game.city.blocks.get(j);
    if (!block) continue;
    const auto x0 = static_cast<std::int32_t>(world::tiles_across(j % width));
    const auto y0 = static_cast<std::int32_t>(world::tiles_across(j / width));
    const auto* e = summary.data() + j * city::TILES_PER_BLOCK;
    for (std::size_t k = 0; k < block->tiles.size() && k < world::BLOCK_TILES; ++k) {
      if (e[k].body() != K3 && e[k].body() != K8) continue;
      out.push_back({x0 + static_cast<std::int32_t>(world::in_block(k)), y0 + static_cast<std::int32_t>(k / world::BLOCK_SIDE), &block->tiles[k]});
    }
  }
  std::sort(out.begin(), out.end(), [](const CityTile& a, const CityTile& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return out;
}

}  // namespace sim::map::saved_tile
