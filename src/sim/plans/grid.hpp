#pragma once
// Cells of the plans' bit grids.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"

namespace sim::plans {

// Clears cell (x, y) when it lies inside the grid and its bytes.
inline void gclear(formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= grid.w || y >= grid.h) return;
  const std::uint64_t i = static_cast<std::uint64_t>(y) * grid.w + static_cast<std::uint64_t>(x);
  if (i / 8 >= grid.data.size()) return;
  grid.data.make_mut()[i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
}

// Sets cell (x, y) when it lies inside the grid and its bytes.
inline void gset(formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= grid.w || y >= grid.h) return;
  const std::uint64_t i = static_cast<std::uint64_t>(y) * grid.w + static_cast<std::uint64_t>(x);
  if (i / 8 >= grid.data.size()) return;
  grid.data.make_mut()[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
}

// The bit of cell (x, y); false outside the grid or its bytes.
inline bool gget(const formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= grid.w || y >= grid.h) return false;
  const std::uint64_t i = static_cast<std::uint64_t>(y) * grid.w + static_cast<std::uint64_t>(x);
  if (i / 8 >= grid.data.size()) return false;
  return (grid.data[i / 8] >> (7 - i % 8)) & 1;
}

}  // namespace sim::plans
