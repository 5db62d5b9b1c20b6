/*
 * Writes the same values with a default and a wide `W`: a position takes one byte or two, low byte
 * first, while `u8` and `u32` stay the same.
 */
#include "formats/save/write_chunks/buffer.hpp"

#include <gtest/gtest.h>

TEST(ChunkWriter, PosFollowsTheLayout) {
  using formats::save::Layout;
  using Bytes = std::vector<std::uint8_t>;
  formats::save::write_chunks::W narrow, wide(Layout::of(4, true));
  for (auto* w : {&narrow, &wide}) {
    w->pos(0x1234);
    w->pos(0xFFFF);
    w->u8(7);
    w->u32(0x01020304);
  }
  EXPECT_EQ(narrow.bytes, (Bytes{0x34, 0xFF, 7, 4, 3, 2, 1}));
  EXPECT_EQ(wide.bytes, (Bytes{0x34, 0x12, 0xFF, 0xFF, 7, 4, 3, 2, 1}));
}
