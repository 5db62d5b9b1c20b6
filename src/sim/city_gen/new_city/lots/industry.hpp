#pragma once
// Industrial blocks: the choice of an industrial row, its layouts over the
// inner square, the radio layout, and the class-6 lots when no row fits.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// 1 when no industrial row passes the economics test at all, else 0.
std::uint32_t industry(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                       std::uint8_t value);
void industrial(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::uint8_t row);
void radio(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng);
void kind6_tiles(StreetTiles& st, Used& used, GameRng& rng);

}  // namespace sim::city_gen::new_city::lots
