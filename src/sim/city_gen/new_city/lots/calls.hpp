#pragma once
// The plan's other calls into the lot layer: its routines by the played
// game's addresses, the train, street furniture (park pieces, decorations,
// fences), the closing of a double lot's inner streets and the docks'
// removal. Every draw is one of the city's generator, in the order given.
#include <cstdint>
#include <span>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// Handled or not; a key it does not know or a wrong argument count changes
// nothing.
bool builder(StreetTiles& st, GameRng& rng, std::uint32_t key, std::span<const std::int32_t> args,
             std::uint32_t count);
// The train on the railway's block row (present = 1) and its five owner
// entries.
void make_train(StreetTiles& st, GameRng& rng, std::int32_t present, std::int32_t row);
// Park furniture on the block's open-ground cells.
void park_furniture(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y);
// Decorations by piece code 25 to 33 on p percent of the code's cells.
void decorate_lot(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t percent,
                  std::uint32_t code);
// Fence posts along the four sides of an area of w by h blocks.
void fence_lines(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
// Pavement class 0 over the inner cells of the lot of block (x, y) and the
// next block (down, or across when `across`); a next block off the grid is
// left out (a note).
void close_streets(StreetTiles& st, std::int32_t x, std::int32_t y, bool across);
inline constexpr const char* NOTE_CLOSE_EDGE = "lot layer: closing a double lot past the grid's edge";
// No docks: the docks' row (124) gets no room and no supply.
void remove_docks(StreetTiles& st);

// The map tile's block and cell, when the tile lies on the grid.
std::optional<BlockCell> cell_of_tile(const StreetTiles& st, std::int64_t x, std::int64_t y);

}  // namespace sim::city_gen::new_city::lots
