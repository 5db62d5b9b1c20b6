#include "formats/save/write_chunks/buffer.hpp"

#include <gtest/gtest.h>

TEST(ChunkWriter, PosFollowsWideAtTheCall) {
  formats::save::write_chunks::W w;
  w.pos(0x1234);
  {
    formats::save::WideGuard g(true);
    w.pos(0x1234);
  }
  w.u8(7);
  w.u32(0x01020304);
  EXPECT_EQ(w.bytes, (std::vector<std::uint8_t>{0x34, 0x34, 0x12, 7, 4, 3, 2, 1}));
}
