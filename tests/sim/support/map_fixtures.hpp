#pragma once
// Saved cities for the tile-map tests and benchmarks: hand-made tiles, a
// small game state, and random single-tile changes.
#include <cstdint>
#include <random>

#include "formats/save/city.hpp"
#include "formats/save/game.hpp"

namespace fx::map {

namespace city = formats::save::city;
using formats::save::game::GameState;

// A saved tile of `kind` with the body its kind, a and b call for, stored at own position (x, y).
inline city::Tile saved(std::uint8_t kind, std::int32_t a = 0, std::int32_t b = 0, std::uint16_t x = 0,
                        std::uint16_t y = 0) {
  city::Tile t;
  t.kind = kind;
  t.a = a;
  t.b = b;
  t.base.own_x = x;
  t.base.own_y = y;
  t.body = *city::body_for(kind, a, b);
  return t;
}

// The grid position of saved tile k of block j in a city w blocks wide.
inline std::pair<std::uint16_t, std::uint16_t> grid_of(std::uint32_t w, std::size_t j, std::size_t k) {
  return {static_cast<std::uint16_t>(5 * (j % w) + k % 5), static_cast<std::uint16_t>(5 * (j / w) + k / 5)};
}

// A w by h city of plain tiles (kind 12) at their own grid positions.
inline GameState game(std::uint32_t w, std::uint32_t h) {
  GameState g;
  g.city.width = w;
  g.city.height = h;
  std::vector<city::Block> blocks(std::size_t{w} * h);
  for (std::size_t j = 0; j < blocks.size(); ++j)
    for (std::size_t k = 0; k < city::TILES_PER_BLOCK; ++k) {
      auto [x, y] = grid_of(w, j, k);
      blocks[j].tiles[k] = saved(12, 0, 0, x, y);
    }
  g.city.blocks = city::Blocks::from(std::move(blocks));
  g.chunk0.entries.resize(40);
  for (auto& e : g.chunk0.entries) e.v_0 = 254;
  return g;
}

// A random tile for grid position (gx, gy): any stored kind and body form,
// anchors inside and outside the block, own positions mostly on the grid.
inline city::Tile random_tile(std::mt19937& rng, std::uint16_t gx, std::uint16_t gy) {
  static constexpr std::uint8_t kinds[] = {0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9, 10, 12, 13};
  auto pick = [&](std::uint32_t n) { return static_cast<std::int32_t>(rng() % n); };
  const std::uint8_t kind = kinds[rng() % std::size(kinds)];
  std::int32_t a = pick(8) - 1, b = pick(8) - 1;
  if (kind == 9 && rng() % 2) a = 0xFFFF;
  if (kind == 0) b = static_cast<std::int32_t>(rng() % 2);
  std::uint16_t x = gx, y = gy;
  if (rng() % 4 == 0) {
    x = static_cast<std::uint16_t>(rng() % 400);
    y = static_cast<std::uint16_t>(rng() % 400);
  }
  city::Tile t = saved(kind, a, b, x, y);
  t.base.overlay = static_cast<std::uint8_t>(rng());
  t.base.own_kind = static_cast<std::uint8_t>(rng());
  t.base.hot_spots = static_cast<std::uint8_t>(rng());
  t.base.path_c = static_cast<std::uint16_t>(rng());
  std::visit(
      [&](auto& body) {
        if constexpr (requires { body.bits_2c; }) {
          body.street_kind = static_cast<std::uint8_t>(rng() % 94);
          body.b_28 = static_cast<std::uint8_t>(rng());
          for (auto& c : body.bits_2c) c = static_cast<std::uint8_t>(rng());
        }
        if constexpr (requires { body.bits_30; }) body.bits_30.v = rng();
        if constexpr (requires { body.building; }) {
          auto& bd = body.building;
          bd.bits_28 = static_cast<std::uint8_t>(rng());
          bd.bits_38_a = static_cast<std::uint8_t>(rng());
          bd.bits_38_b = static_cast<std::uint16_t>(rng());
          bd.bits_38_c = static_cast<std::uint16_t>(rng());
          bd.attack_marks = static_cast<std::uint8_t>(rng());
          bd.bits_40_hi = static_cast<std::uint16_t>(rng());
          bd.bits_40_lo = static_cast<std::uint8_t>(rng());
        }
        if constexpr (requires { body.k2; }) {
          body.k2.rec_56.a = static_cast<std::uint16_t>(rng());
          body.k2.rec_56.b = static_cast<std::uint16_t>(rng());
        }
      },
      t.body);
  return t;
}

// Changes one random tile of the city through the stamping access.
inline void stamp_random_tile(GameState& g, std::mt19937& rng) {
  const std::size_t j = rng() % g.city.blocks.size();
  const std::size_t k = rng() % city::TILES_PER_BLOCK;
  auto [x, y] = grid_of(g.city.width, j, k);
  g.city.blocks.get_mut(j)->tiles[k] = random_tile(rng, x, y);
}

}  // namespace fx::map
