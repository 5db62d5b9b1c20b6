#pragma once
// Cells of the plans' bit grids. A grid's width and height are signed
// 32-bit numbers (a saved grid may hold any value): a grid with a negative
// or zero side has no cells. Cell (x, y) is bit y * w + x, most significant
// bit of each byte first; a cell whose byte lies beyond the buffer reads
// false and is never written.
#include <cstdint>
#include <optional>

#include "formats/save/objects/field_types.hpp"

namespace sim::world {

inline std::int32_t width_of(const formats::save::objects::BitGrid& g) { return static_cast<std::int32_t>(g.w); }
inline std::int32_t height_of(const formats::save::objects::BitGrid& g) { return static_cast<std::int32_t>(g.h); }

// The bit number of cell (x, y), when the cell lies inside the grid.
inline std::optional<std::uint64_t> cell_index(const formats::save::objects::BitGrid& g, std::int64_t x,
                                               std::int64_t y) {
  if (x < 0 || y < 0 || x >= width_of(g) || y >= height_of(g)) return std::nullopt;
  return static_cast<std::uint64_t>(y * width_of(g) + x);
}

// Clears cell (x, y) when it lies inside the grid and its bytes.
inline void gclear(formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  const auto i = cell_index(grid, x, y);
  if (!i) return;
  auto& bytes = grid.data.make_mut();
  if (*i / 8 < bytes.size()) bytes[*i / 8] &= static_cast<std::uint8_t>(~(0x80u >> (*i % 8)));
}

// Sets cell (x, y) when it lies inside the grid and its bytes.
inline void gset(formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  const auto i = cell_index(grid, x, y);
  if (!i) return;
  auto& bytes = grid.data.make_mut();
  if (*i / 8 < bytes.size()) bytes[*i / 8] |= static_cast<std::uint8_t>(0x80u >> (*i % 8));
}

// The bit of cell (x, y); false outside the grid or its bytes.
inline bool gbit(const formats::save::objects::BitGrid& grid, std::int64_t x, std::int64_t y) {
  const auto i = cell_index(grid, x, y);
  if (!i || *i / 8 >= grid.data.size()) return false;
  return (grid.data[*i / 8] >> (7 - *i % 8)) & 1;
}

}  // namespace sim::world
