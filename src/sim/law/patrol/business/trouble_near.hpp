#pragma once
// Whether trouble was marked near a place, for the police's business patrols.
#include <cstdint>

namespace sim::world {
struct World;
}

namespace sim::law::patrol::business {

// True when a block within four block rows and columns of the tile's block,
// inside a scan grid of width w and height h, has a hot-spot count; the
// grid's width is the row length of the world's block trouble list.
bool trouble_near_in(std::int32_t w, std::int32_t h, const world::World& world, std::int16_t x, std::int16_t y);
// The same on the world's own block grid (a standard grid of 40 by 32 on
// cities no larger).
bool trouble_near(const world::World& world, std::int16_t x, std::int16_t y);

}  // namespace sim::law::patrol::business
