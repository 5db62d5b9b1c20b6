#pragma once
// The cell operations of the lot layer: a cell's ground kind and its look,
// a building part standing on it, its pavement class and overlay byte, the
// street edges and the pavement ring about a block, and fixed furniture.
// Most act on the current block. Every look is drawn by look_generate, so
// the order of the cells inside each operation is part of the draw order.
#include <cstdint>

#include "sim/city_gen/new_city/lots/street_tiles.hpp"

namespace sim::city_gen::new_city::lots {

// The cell's index; a cell above 24 is fatal.
std::size_t cell_at(std::uint32_t cell);

// Ground kind codes 33 to 36 are stored as 1, 2, 3, 0; every other code as
// it is.
std::uint8_t stored_kind(std::uint32_t code);
// The pavement class of a stored ground kind.
std::uint8_t pavement_class(std::uint8_t kind);

// The cell's ground kind and street look (base + code); its pavement,
// building part and look go; it becomes the last set cell. No draws.
void set_kind_of(StreetTiles& st, std::uint32_t block, std::uint32_t cell, std::uint32_t code);
// A ground look of the code (class 0); the last set cell, if any, keeps it.
void kind(StreetTiles& st, GameRng& rng, std::uint32_t code);
// look_generate with the count and mode; remembered when made.
Look generate(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind, std::uint32_t count,
              std::uint8_t mode);
// generate with count 2 and mode 2.
Look look(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind);
// A look continued from the source's frames; without a source (or a short
// one) a fresh look.
Look look_copy(StreetTiles& st, GameRng& rng, std::uint32_t cls, std::int32_t kind, std::uint32_t count,
               std::uint8_t mode, const Look* source);
void remember(StreetTiles& st, const Look& look);
// Stands the part on the current block's cell; the cell keeps the newest
// remembered look of the part's look number.
void put(StreetTiles& st, std::uint32_t cell, const BuildTile& part);
void relook(StreetTiles& st, std::uint32_t cell, const Look& look);
void pave(StreetTiles& st, std::uint32_t cell);
void set_overlay(StreetTiles& st, std::uint32_t cell, std::uint8_t value);
// Takes the cell in `used` and lays the ground kind with its look.
void new_tile(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t cell, std::uint32_t code);
// Set_kind_of on the current block, then kind: a ground piece.
void piece(StreetTiles& st, GameRng& rng, std::uint32_t cell, std::uint32_t code);
// Block-side streets by a side mask (1 low y, 2 low x, 4 high y, 8 high x;
// 0x10 to 0x80 the outer corners).
void ring(StreetTiles& st, Used& used, GameRng& rng, std::uint32_t sides);
// Edge and corner pieces on the free border cells.
void pavement_ring(StreetTiles& st, Used& used, GameRng& rng);
void kind_at(StreetTiles& st, GameRng& rng);
void put_kind7(StreetTiles& st, std::uint16_t look_number);
void rail_crossing_pieces(StreetTiles& st, std::uint32_t cell);
// Adds to the row's supply counter when the view is there and the row has
// a record and a counter (raise_supply) or only a counter (raise_counter).
void raise_supply(StreetTiles& st, std::uint64_t row, std::int32_t by = 64);
void raise_counter(StreetTiles& st, std::uint64_t row, std::int32_t by = 64);

}  // namespace sim::city_gen::new_city::lots
