#pragma once
// The lot builders' frame: the lot tiles of a block's sides and corners,
// the parts, slots and owners that every builder shares, and the three
// small builders several of them call.
//
// A builder works on the current block through the copies of its used
// cells and business rows that its caller hands in; it marks every cell it
// fills and writes the business row of every business cell.
#include <array>
#include <cstdint>
#include <optional>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// The inner cells in the builders' visiting order.
inline constexpr std::array<std::uint8_t, 9> INNER_CELLS = {6, 11, 16, 7, 12, 17, 8, 13, 18};
// The cell of ring slot s (taken modulo 8): slot 0 is cell 6, then round
// through 11, 16, 17, 18, 13, 8, 7.
std::uint8_t slot_cell(std::int64_t s);
// Whether a cell lies on the inner square's middle lines (7, 11, 12, 13, 17).
bool middle_line(std::uint32_t cell);

// A building part P(bits38, bits40, kind) with the look number and anchor.
BuildTile part(std::uint32_t bits38, std::uint32_t bits40, std::uint8_t kind, std::uint16_t look_number,
               std::optional<std::uint8_t> anchor = std::nullopt);
// The secondary part of a business: P(0x800, 0, 3; anchor).
BuildTile business_part(std::uint16_t look_number, std::optional<std::uint8_t> anchor = std::nullopt);
// The economics view a builder needs; its absence stops the program.
Econ& economics(StreetTiles& st);
// The lot size of the row; 0 for a row the view does not hold.
std::uint8_t rank_of(const StreetTiles& st, std::uint32_t row);

// Lays the block's side and corner pieces and the lot edges inside them.
void lot_tiles(StreetTiles& st, GameRng& rng, std::int32_t x, std::int32_t y, std::uint32_t mask, bool gaps);
// Registers a business of the row on the current block: its supply, look,
// owner and set-up; the owner's lot cell is filled in by attach.
Look business(StreetTiles& st, GameRng& rng, std::uint32_t row, std::uint32_t count, std::uint8_t mode);
// Puts the anchor's part and gives the owner registered last its cell.
void attach(StreetTiles& st, std::uint32_t cell, const Look& look);
// The centre building on cell 12 (not marked used).
void centre_building(StreetTiles& st, GameRng& rng);
// Takes the eight inner cells round the centre with eight looks and no part.
void inner_buildings(StreetTiles& st, Used& used, GameRng& rng);

}  // namespace sim::city_gen::new_city::lots
