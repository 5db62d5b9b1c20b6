#pragma once
// Business blocks: up to eight businesses of the economics table's
// business range over the inner square, then a square, one shop and filler
// buildings; and the three-cell business they share with the corner shops.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// 1 when it built the row-68 building, else 0.
std::uint32_t businesses(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int32_t x, std::int32_t y,
                         std::uint8_t value);
inline constexpr const char* NOTE_CANDIDATES = "lot layer: business candidates past 256 left out";
// The three-cell business of the row on slots s, s + step, s + 2 * step;
// nothing for a row without a three-cell form.
void shop3(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::int32_t step,
           std::uint8_t row);

// Shared with the corner shops: the eight-slot building of the row on the
// inner ring (anchor slot s + step).
void eight_slot(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::int32_t step,
                std::uint8_t row);
// A size-1 business on the slot's cell.
void single(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t s, std::uint8_t row,
            std::uint8_t mode);
// One pick of a ring of eight slots, shared with the corner shops: a
// size-1 business on slot s, or a three-cell business from an even slot
// while fewer than six are placed; an odd slot for a size-3 pick is passed
// over while at most four are placed, and the same pick is tried again on
// the next slot (false: keep the pick). Size 8 and other sizes do nothing.
bool ring_pick(StreetTiles& st, Used& used, Bytes& rows, GameRng& rng, std::int64_t& s, std::int32_t step,
               std::uint8_t row, std::uint8_t size, std::uint8_t mode, std::uint32_t& placed);
// The filler's shop on the cell: a kind-7 part with an owner.
void filler_shop(StreetTiles& st, GameRng& rng, std::uint32_t cell);

}  // namespace sim::city_gen::new_city::lots
