#pragma once
// Municipal buildings (numbers 0 to 13) and the landmark businesses, each
// over the inner square of the current block.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// False for a number above 13, and for a generic number without the
// economics view or without its row; true otherwise (also when its row is
// full and nothing is built).
bool municipal(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t number);
void municipal8(StreetTiles& st, Used& used, GameRng& rng);
void municipal13(StreetTiles& st, Used& used, GameRng& rng);
// A business of the row filling the inner square; corner looks of kind
// `corner` (class 11).
void landmark(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::uint8_t row, std::uint8_t corner);

}  // namespace sim::city_gen::new_city::lots
