#pragma once
// Small saved cities for the tests of tile rules.
#include <cstdint>
#include <utility>
#include <vector>

#include "sim/world/world.hpp"

namespace city_fx {

namespace city = formats::save::city;

// A world of w x h blocks whose tiles store their own positions; every tile
// has the kind and body given (a street by default).
inline sim::world::World city_of(std::uint32_t w, std::uint32_t h, std::uint8_t kind = 0,
                                 city::TileBody body = city::body::Kind0{}) {
  sim::world::World world;
  world.game.city.width = w;
  world.game.city.height = h;
  std::vector<city::Block> blocks(w * h);
  for (std::uint32_t b = 0; b < w * h; ++b)
    for (std::uint32_t t = 0; t < 25; ++t) {
      auto& tile = blocks[b].tiles[t];
      tile.kind = kind;
      tile.body = body;
      tile.base.own_x = static_cast<std::uint16_t>(b % w * 5 + t % 5);
      tile.base.own_y = static_cast<std::uint16_t>(b / w * 5 + t / 5);
    }
  world.game.city.blocks = city::Blocks(std::move(blocks));
  return world;
}

// The tile at (x, y), for change (its block is stamped).
inline city::Tile& tile(sim::world::World& w, std::uint32_t x, std::uint32_t y) {
  return w.game.city.blocks.get_mut(y / 5 * w.game.city.width + x / 5)->tiles[y % 5 * 5 + x % 5];
}

}  // namespace city_fx
