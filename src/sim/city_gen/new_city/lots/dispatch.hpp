#pragma once
// The block dispatcher behind the plan's set_type: from the block type and
// its plan code it calls a lot builder, lays a fixed pattern of ground
// pieces or fills the block with open ground, and may hand a new block type
// back through drawn_type.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// Handled or not; the used cells and business rows of the block are
// written back only when handled.
bool apply(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t type, std::uint32_t code,
           std::uint8_t value);
inline constexpr const char* NOTE_CROSSING_EDGE =
    "lot layer: road crossing's right-hand pieces past the grid's last block left out";

}  // namespace sim::city_gen::new_city::lots
