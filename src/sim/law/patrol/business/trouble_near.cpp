/*
 * Scans the block trouble list in a window of up to nine by nine blocks, clipped to the grid, and
 * stops at the first nonzero count.
 */
#include "sim/law/patrol/business/trouble_near.hpp"

#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::business {

bool trouble_near_in(std::int32_t w, std::int32_t h, const world::World& world, std::int16_t x, std::int16_t y) {
  const auto& heat = world.block_heat;
  std::int32_t row = world::block_of(y);
  std::int32_t col = world::block_of(x);
  for (std::int32_t r = std::max(row - 4, 0); r <= row + 4 && r < h; ++r)
    for (std::int32_t c = std::max(col - 4, 0); c <= col + 4 && c < w; ++c) {
      // w must match the list's row length: with w = 40, row 2 and column 5 read entry 85. Entries
      // past the list's end count as quiet.
      auto i = static_cast<std::size_t>(std::int64_t{r} * w + c);
      if (i < heat.size() && heat[i].count != 0) return true;
    }
  return false;
}

bool trouble_near(const world::World& world, std::int16_t x, std::int16_t y) {
  const bool standard = world.city_width() <= 40 && world.city_height() <= 32;
  return trouble_near_in(standard ? 40 : world.city_width(), standard ? 32 : world.city_height(), world, x, y);
}

}  // namespace sim::law::patrol::business
