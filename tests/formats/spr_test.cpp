/*
 * Checks the sprite parser on files built in memory: a 32-bit count, one 16-byte entry per sprite
 * written by entry(), then pixel bytes that the entries point to by offset from the start of the
 * file. One test reads good files back field by field, the other matches the exact error for
 * damaged ones.
 */
#include "formats/spr.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::spr::parse;
using fx::LeBytes;

LeBytes& entry(LeBytes& f, unsigned w, unsigned h, int x, int y, unsigned cw, unsigned lift, std::uint32_t off) {
  return f.u16(w).u16(h).i16(x).i16(y).u16(cw).u16(lift).u32(off);
}

TEST(Spr, TableWithSharedAndEmptySprites) {
  LeBytes f;
  f.u32(3);
  // The three entries end at 4 + 3 * 16 = 52, so the pixels fill bytes 52 to 55.
  entry(f, 2, 2, -3, 4, 5, 6, 52);
  entry(f, 1, 2, 0, 0, 0, 0, 53);  // overlaps the first sprite's data
  entry(f, 0, 7, 0, 0, 0, 0, 56);  // no pixels, offset at the very end
  f.bytes({1, 2, 3, 4});
  auto s = parse(f.b);
  ASSERT_TRUE(s) << s.error().display();
  ASSERT_EQ(s->size(), 3u);
  const auto& a = (*s)[0];
  EXPECT_EQ(a.width, 2);
  EXPECT_EQ(a.height, 2);
  EXPECT_EQ(a.x_offset, -3);
  EXPECT_EQ(a.y_offset, 4);
  EXPECT_EQ(a.centre_width, 5);
  EXPECT_EQ(a.lift, 6);
  EXPECT_EQ(a.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ((*s)[1].pixels, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_TRUE((*s)[2].pixels.empty());
  EXPECT_EQ((*s)[2].height, 7);

  LeBytes empty;
  empty.u32(0);
  EXPECT_TRUE(parse(empty.b)->empty());
}

TEST(Spr, Errors) {
  EXPECT_EQ(parse(std::vector<std::uint8_t>(3)).error(), Error::short_read(4, 3, "spr"));
  // The table must fit before any sprite is read.
  LeBytes table;
  table.u32(2);
  entry(table, 1, 1, 0, 0, 0, 0, 0);
  EXPECT_EQ(parse(table.b).error(), Error::short_read(36, 20, "spr table"));
  LeBytes huge;
  huge.u32(0xFFFFFFFF);
  // The size wanted here, 68719476724, does not fit in 32 bits.
  EXPECT_EQ(parse(huge.b).error(), Error::short_read(4 + 16 * 0xFFFFFFFFull, 4, "spr table"));

  LeBytes big;
  big.u32(2);
  entry(big, 1, 1, 0, 0, 0, 0, 36);
  // As a signed 16-bit width, 40000 is 40000 - 65536 = -25536.
  entry(big, 40000, 1, 0, 0, 0, 0, 36);
  big.u8(0);
  EXPECT_EQ(parse(big.b).error(), Error::invalid("spr: sprite 1 has size -25536x1"));

  LeBytes out;
  out.u32(1);
  // 3 * 2 pixels from byte 20 need 26 bytes; the file has 24.
  entry(out, 3, 2, 0, 0, 0, 0, 20);
  out.fill(4);
  EXPECT_EQ(parse(out.b).error(), Error::short_read(26, 24, "spr"));
  LeBytes past;
  past.u32(1);
  // Even a sprite without pixels may not start past the end.
  entry(past, 0, 0, 0, 0, 0, 0, 21);
  EXPECT_EQ(parse(past.b).error(), Error::short_read(21, 20, "spr"));
}

}  // namespace
