// A tile's junction bits and the junction slots of a map.
#include "sim/map/junction_bits.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

namespace jb = sim::map::junction_bits;

TEST(JunctionBits, SlotCountAndIndexMask) {
  EXPECT_EQ(jb::junction_slots(40, 32), 1353u);
  EXPECT_EQ(jb::junction_slots(41, 32), 42u * 33u);
  EXPECT_EQ(jb::junction_slots(80, 64), 81u * 65u);
  // Indexes beyond the mask wrap: 11 bits up to 40 by 32, 14 above.
  const std::int32_t x = 5 * 60 + 2, y = 5 * 60 + 2;  // block (60, 60), place 0, (61, 61)
  EXPECT_EQ(jb::junction_bits_in(40, 32, x, y, {}, {}), ((61u + 61u * 41u) & 0x7FF) << 5);
  EXPECT_EQ(jb::junction_bits_in(41, 32, x, y, {}, {}), ((61u + 61u * 42u) & 0x3FFF) << 5);
}

TEST(JunctionBits, PlaceCodes) {
  const std::vector<std::int32_t> cols = {1}, rows = {1};
  struct Case {
    std::int32_t x, y;
    std::uint32_t place, index;
  };
  // Block (0, 0) is neither, (1, 0) an avenue column, (0, 1) an avenue
  // row, (1, 1) both.
  for (const Case& c : {Case{0, 0, 8, 0}, {0, 3, 4, 41}, {2, 0, 12, 1}, {3, 3, 0, 42},
                        {8, 2, 16, 42}, {9, 1, 4, 42}, {5, 0, 12, 1}, {7, 0, 8, 1},
                        {2, 8, 12, 42}, {0, 6, 4, 41}, {0, 9, 8, 41}, {3, 6, 16, 42},
                        {5, 5, 0, 42}, {8, 5, 16, 42}, {9, 7, 4, 42}, {9, 8, 16, 42}, {9, 9, 8, 42},
                        {6, 9, 16, 42}, {7, 9, 8, 42}, {7, 7, 16, 42}, {5, 7, 12, 42}, {5, 6, 16, 42}}) {
    const std::uint32_t bits = jb::junction_bits_in(40, 32, c.x, c.y, cols, rows);
    EXPECT_EQ(bits & 31, c.place) << c.x << "," << c.y;
    EXPECT_EQ(bits >> 5, c.index) << c.x << "," << c.y;
  }
}

}  // namespace
