#include "sim/world/block_grid.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace sim::world {
namespace {

TEST(BlockGrid, TilesToBlocksAndBack) {
  struct Case {
    std::int32_t x, y;
    std::int32_t bx, by, cx, cy, corner_x, corner_y, cell, index_on_7;
  };
  // (x, y): block, place in block, block's first tile, tile index in block,
  // block index on a map 7 blocks wide.
  constexpr Case CASES[] = {
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},        {4, 4, 0, 0, 4, 4, 0, 0, 24, 0},
      {5, 0, 1, 0, 0, 0, 5, 0, 0, 1},        {7, 12, 1, 2, 2, 2, 5, 10, 12, 15},
      {34, 29, 6, 5, 4, 4, 30, 25, 24, 41},  {-3, -7, 0, -1, -3, -2, 0, -5, -13, -7},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(block_of(c.x), c.bx);
    EXPECT_EQ(block_of(c.y), c.by);
    EXPECT_EQ(in_block(c.x), c.cx);
    EXPECT_EQ(in_block(c.y), c.cy);
    EXPECT_EQ(block_corner(c.x), c.corner_x);
    EXPECT_EQ(block_corner(c.y), c.corner_y);
    EXPECT_EQ(block_start(c.bx), c.corner_x);
    EXPECT_EQ(tile_in_block(c.x, c.y), c.cell);
    EXPECT_EQ(block_index(c.x, c.y, 7), c.index_on_7);
  }
}

TEST(BlockGrid, KeepsTheArgumentsType) {
  // As written-out arithmetic: small types widen to int, unsigned stays unsigned.
  static_assert(std::is_same_v<decltype(block_of(std::int16_t{12})), int>);
  static_assert(std::is_same_v<decltype(block_of(std::uint32_t{12})), std::uint32_t>);
  static_assert(std::is_same_v<decltype(block_start(std::int64_t{3})), std::int64_t>);
  static_assert(std::is_same_v<decltype(tile_in_block(std::uint32_t{1}, 2)), std::uint32_t>);
  EXPECT_EQ(block_of(std::uint32_t{0xFFFFFFFF}), 0xFFFFFFFFu / 5);
  EXPECT_EQ(BLOCK_TILES, 25);
}

}  // namespace
}  // namespace sim::world
