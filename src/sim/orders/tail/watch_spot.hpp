#pragma once
// The clubs a tailing squad watches when it has lost its target: the next
// club not yet watched, remembered in a bit grid of the order.
#include <cstdint>
#include <utility>

#include "formats/save/objects/field_types.hpp"
#include "sim/world/fwd.hpp"

namespace sim::orders::tail::watch_spot {

// The watch grid's size in tiles for a map of w x h tiles: 200 x 160, or
// the map's own size when it does not fit in that.
std::pair<std::uint32_t, std::uint32_t> grid_size(std::int32_t map_w, std::int32_t map_h);
// Replaces a grid of another width, or one too short for its size, by a
// zeroed watch grid.
void ensure(formats::save::objects::BitGrid& grid, std::int32_t map_w, std::int32_t map_h);
// Whether the tile's bit is set; false outside the grid.
bool test(const formats::save::objects::BitGrid& grid, std::int32_t x, std::int32_t y);
// Sets the tile's bit when it lies inside the grid.
void set(formats::save::objects::BitGrid& grid, std::int32_t x, std::int32_t y);
// The number of set bits.
std::uint32_t count(const formats::save::objects::BitGrid& grid);
// A legal business of type 57 or 91 on the tile.
bool club_at(const world::World& world, std::int32_t x, std::int32_t y);
// Moves the position to the nearest club not yet marked, marking it; once
// every club is marked the marks are cleared and the nearest is taken.
// Without a club the position stays.
void far_spot(std::int32_t map_w, std::int32_t map_h, const world::World& world, formats::save::objects::BitGrid& grid,
              formats::save::objects::Pos& pos);

}  // namespace sim::orders::tail::watch_spot
