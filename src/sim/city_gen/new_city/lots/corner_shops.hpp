#pragma once
// Corner-shop blocks: the business of row 102 first, up to seven more small
// businesses, then a square, one shop and unbuilt cells.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

void corner_shops(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                  std::uint8_t value);

}  // namespace sim::city_gen::new_city::lots
