/*
 * Checks three layouts of square tiles with one byte per pixel: raw tiles back to back, tiles
 * behind a 32-bit count, and 32 by 32 location tiles with four bytes of attributes after the
 * pixels. The first two report a bad length as an error, while the location form returns the whole
 * records it finds.
 */
#include "formats/tyl.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using fx::LeBytes;

TEST(Tyl, RawTiles) {
  std::vector<std::uint8_t> b(2048);
  b[0] = 1;
  b[1024] = 2;
  b[2047] = 3;
  auto t = formats::tyl::parse_raw(b, 32);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ((*t)[0].side, 32u);
  EXPECT_EQ((*t)[0].pixels.size(), 1024u);
  EXPECT_EQ((*t)[0].pixels[0], 1);
  EXPECT_EQ((*t)[1].pixels[0], 2);
  EXPECT_EQ((*t)[1].pixels[1023], 3);
  EXPECT_TRUE(formats::tyl::parse_raw({}, 20)->empty());
  b.push_back(0);
  EXPECT_EQ(formats::tyl::parse_raw(b, 32).error(), Error::invalid("tyl: 2049 bytes is not a multiple of 1024"));
  EXPECT_FALSE(formats::tyl::parse_raw(b, 0));
}

TEST(Tyl, CountedTiles) {
  LeBytes f;
  f.u32(2).fill(400, 5).fill(400, 6).fill(3, 9);  // bytes after the last tile are ignored
  auto t = formats::tyl::parse_counted(f.b, 20);
  ASSERT_TRUE(t) << t.error().display();
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ((*t)[1].pixels, std::vector<std::uint8_t>(400, 6));
  EXPECT_EQ(formats::tyl::parse_counted(std::span(f.b).first(3), 20).error(), Error::short_read(4, 3, "tyl"));
  // Two tiles of side 20 need 4 + 2 * 400 = 804 bytes.
  EXPECT_EQ(formats::tyl::parse_counted(std::span(f.b).first(700), 20).error(), Error::short_read(804, 700, "tyl"));
  // The error names 4 + 1024 = 1028, the end of the first tile, and not a size worked out from the
  // huge count.
  LeBytes huge;
  huge.u32(0xFFFFFFFF).fill(10);
  EXPECT_EQ(formats::tyl::parse_counted(huge.b, 32).error(), Error::short_read(1028, 14, "tyl"));
}

TEST(Tyl, LocationTiles) {
  // A record takes 1024 + 4 bytes, so two of them end at 2056 and the last four bytes are passed
  // over.
  std::vector<std::uint8_t> b(2060, 0);
  b[7] = 42;
  // The little-endian word 0x8005 splits into its low 13 bits, tag 5, and its top three bits,
  // layer 4.
  b[1024] = 0x05;
  b[1025] = 0x80;
  b[1026] = 0x34;
  b[1027] = 0x12;
  b[1028 + 1024] = 0xFF;
  b[1028 + 1025] = 0xFF;
  auto t = formats::tyl::parse_locations(b);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].pixels.size(), 1024u);
  EXPECT_EQ(t[0].pixels[7], 42);
  EXPECT_EQ(t[0].tag, 5);
  EXPECT_EQ(t[0].layer, 4);
  EXPECT_EQ(t[0].extra, 0x1234);
  EXPECT_EQ(t[1].tag, 0x1FFF);
  EXPECT_EQ(t[1].layer, 7);
  EXPECT_TRUE(formats::tyl::parse_locations(std::span(b).first(1027)).empty());
}

}  // namespace
