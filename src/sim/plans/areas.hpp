#pragma once
// Area grids of orders: making, counting, bounding, centring, combining and
// rescaling them (the cell operations are in grid.hpp), the fixed-size block
// and tile areas of the plan store, and the buildings of a block.
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/grid.hpp"

namespace sim::world::map {
struct Map;
}

namespace sim::map {
}

namespace sim::plans {

using formats::save::objects::BitGrid;
using Cell = std::pair<std::int32_t, std::int32_t>;

// A clear w by h grid of ceil(w * h / 8) bytes; 0 by 0 unless both are positive.
BitGrid galloc(std::int32_t w, std::int32_t h);
// A clear w by h grid of floor(w * h / 8) bytes: the last w * h mod 8 cells have no storage.
BitGrid grid(std::uint32_t w, std::uint32_t h);
// The set bits of the whole buffer, spare bits included.
std::int32_t gcount(const BitGrid& g);
// Cell-wise AND of grids of equal size; nothing for grids of different sizes.
void gand(BitGrid& g, const BitGrid& other);

struct Bounds {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Bounds&) const = default;
};
// Each bound by its own scan; an empty grid gives the whole grid.
Bounds gbounds(const BitGrid& g);
// The mean of the set bits' cells in unsigned arithmetic; none without one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> gcentre(const BitGrid& g);
// Redraws src's set cells onto dst (cleared first) at dst's size.
void gscale(BitGrid& dst, const BitGrid& src);

// ---- the plan store's areas -----------------------------------------------------

// The sides of the played game's map: 40 by 32 blocks of 5 by 5 tiles.
inline constexpr std::int32_t BLOCKS_W = 40, BLOCKS_H = 32;
inline constexpr std::int32_t TILES_W = 5 * BLOCKS_W, TILES_H = 5 * BLOCKS_H;

// A 40 by 32 grid with the listed cells that lie inside it set.
BitGrid block_area(std::span<const Cell> cells);
// A 200 by 160 grid with the listed cells that lie inside it set.
BitGrid tile_area(std::span<const Cell> cells);
// The set bits of the grid's bytes.
std::uint32_t area_cells(const BitGrid& g);
// The buildings of block (bx, by): anchor tiles of its inner 3 by 3 tiles.
std::uint32_t block_buildings(const world::map::Map& map, std::int32_t bx, std::int32_t by);

}  // namespace sim::plans
