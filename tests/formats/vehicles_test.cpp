/*
 * Checks the parser of the vehicle sprite file on a small file built by hand. sample() writes the
 * two counts, then the types with their nested counts, then the sprites; the tests compare the
 * parsed tree with it and use it again cut short or with a byte added. Only the counts say where a
 * list ends, so a changed count in sample() shifts the meaning of the bytes after it.
 */
#include "formats/vehicles.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::vehicles::parse;
using fx::LeBytes;

constexpr std::string_view kName = "VehicleAndStreetFurnitureSprites";

// Two types: the first with an animation (a direction of two frames and an
// empty direction) and one part; the second with nothing. Two sprites.
LeBytes sample() {
  LeBytes f;
  // The number of sprites comes first in 32 bits, then the number of types in one byte. Both are 2
  // here; the file with the bad sprite size at the end, with 1 and 0, shows which is which.
  f.u32(2).u8(2);
  f.u8(2);                                  // animations of type 0
  f.u8(2).u8(2).u8(2).u16(0).u16(1).u8(9)  // direction 0: frame of sprites 0, 1; mark 9
      .u8(0).u8(4)                           // frame without sprites
      .u8(0);                                // direction 1: no frames
  f.u8(0);                                   // animation with no directions
  // The byte 0xFF is read as signed, -1. Of the two frames one has sprite 500 and one is empty;
  // 500 is kept as it stands although the file holds two sprites.
  f.u8(1).u8(77).u8(1).u8(0xFF).u8(3).u8(2).u8(1).u16(500).u8(0);  // part: key 77, dx -1, dy 3
  f.u8(0).u8(0);                                                   // type 1
  // A sprite is a 16-byte header that starts with width and height, then width times height pixel
  // bytes: 1 x 1 here, 2 x 1 below.
  f.u16(1).u16(1).i16(0).i16(0).u16(0).u16(0).u32(0).u8(5);
  f.u16(2).u16(1).i16(-4).i16(1).u16(2).u16(1).u32(0).u8(6).u8(7);
  return f;
}

TEST(VehicleSprites, ParsesTypesAnimationsAndParts) {
  auto v = parse(sample().b);
  ASSERT_TRUE(v) << v.error().display();
  ASSERT_EQ(v->types.size(), 2u);
  const auto& t = v->types[0];
  ASSERT_EQ(t.anims.size(), 2u);
  ASSERT_EQ(t.anims[0].directions.size(), 2u);
  ASSERT_EQ(t.anims[0].directions[0].size(), 2u);
  EXPECT_EQ(t.anims[0].directions[0][0].sprites, (std::vector<std::uint16_t>{0, 1}));
  EXPECT_EQ(t.anims[0].directions[0][0].mark, 9);
  EXPECT_TRUE(t.anims[0].directions[0][1].sprites.empty());
  EXPECT_TRUE(t.anims[0].directions[1].empty());
  EXPECT_TRUE(t.anims[1].directions.empty());
  ASSERT_EQ(t.parts.size(), 1u);
  EXPECT_EQ(t.parts[0].key, 77);
  ASSERT_EQ(t.parts[0].dirs.size(), 1u);
  EXPECT_EQ(t.parts[0].dirs[0].dx, -1);
  EXPECT_EQ(t.parts[0].dirs[0].dy, 3);
  EXPECT_EQ(t.parts[0].dirs[0].frames,
            (std::vector<std::vector<std::uint16_t>>{{500}, {}}));
  EXPECT_TRUE(v->types[1].anims.empty());
  EXPECT_TRUE(v->types[1].parts.empty());
  ASSERT_EQ(v->sprites.size(), 2u);
  EXPECT_EQ(v->sprites[1].pixels, (std::vector<std::uint8_t>{6, 7}));
  EXPECT_EQ(v->sprites[1].x_offset, -4);
}

TEST(VehicleSprites, EmptyAndErrors) {
  LeBytes empty;
  empty.u32(0).u8(0);
  auto e = parse(empty.b);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->types.empty());
  EXPECT_TRUE(e->sprites.empty());

  EXPECT_EQ(parse(std::vector<std::uint8_t>(3)).error(), Error::short_read(4, 3, kName));
  EXPECT_EQ(parse(std::vector<std::uint8_t>(4)).error(), Error::short_read(5, 4, kName));
  LeBytes counted;
  counted.u32(10).fill(6);
  EXPECT_EQ(parse(counted.b).error(),
            Error::invalid("VehicleAndStreetFurnitureSprites: count 10 at byte 0 is larger than the file"));
  auto extra = sample();
  extra.u8(0);
  EXPECT_EQ(parse(extra.b).error(), Error::invalid("VehicleAndStreetFurnitureSprites: 1 bytes left over"));
  auto whole = sample().b;
  // Each shorter beginning of the file has to fail, whichever field the cut falls in.
  for (std::size_t len = 0; len < whole.size(); ++len) EXPECT_FALSE(parse(std::span(whole).first(len))) << len;
  LeBytes big;
  // The height 0x9C40 is read as a signed 16-bit number: 40000 - 65536 = -25536.
  big.u32(1).u8(0).u16(1).u16(0x9C40).fill(12);
  EXPECT_EQ(parse(big.b).error(),
            Error::invalid("VehicleAndStreetFurnitureSprites: sprite 0 has size 1x-25536"));
}

}  // namespace
