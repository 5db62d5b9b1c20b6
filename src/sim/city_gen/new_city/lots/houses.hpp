#pragma once
// The residential blocks: a house owner's lot over the inner square, or
// one of eight patterns of small lots.
#include <cstdint>
#include <vector>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// The house lot: 2, 1 or 3 by the first draw.
std::uint32_t houses(StreetTiles& st, Used& used, GameRng& rng);
// Small-lot pattern 0..7 over the inner lines (no used cells involved).
void small_lots(StreetTiles& st, GameRng& rng, std::uint32_t pattern);
// A copy of the pavement table.
std::vector<Bytes> street_b28(const StreetTiles& st);

}  // namespace sim::city_gen::new_city::lots
