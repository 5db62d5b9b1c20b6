#pragma once
// Owners of the new city's lots: the drawn person data of each owner, kept
// under its owner index (the length of owner_lots before its lot entry is
// appended).
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// Draws the next owner's person (18 draws, kept only with the owner
// settings set).
void owner_actor_init(StreetTiles& st, GameRng& rng);
// An owner for the plan's special building on block (x, y): lot cell 6,
// standing on cell 18.
void add_actor38(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y);

}  // namespace sim::city_gen::new_city::lots
