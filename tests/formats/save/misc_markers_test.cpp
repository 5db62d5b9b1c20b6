/*
 * Checks the readers and writers of save chunks 19, 20 and 21 with byte vectors put together by
 * hand. Much of the sample data counts upwards, so an expected field value also tells the offset
 * it was read from. Good samples are parsed and written back to the same bytes; damaged ones must
 * end in a short read or in an exact error text. Chunk 19 also takes a layout, which sets the
 * width of its marker coordinates.
 */
#include "formats/save/misc_markers.hpp"

#include <gtest/gtest.h>

#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::misc;
using Bytes = std::vector<std::uint8_t>;

// Low byte first: 0x01020304 is appended as 4, 3, 2, 1.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A marker with the given tiles (flag, x, y each), coordinates in one byte
// or two.
Bytes marker(std::initializer_list<std::uint32_t> flags, bool wide) {
  Bytes b;
  // The fixed part is 6 * 4 + 1 = 25 bytes. Three tiles with flag 1 add 6 bytes each when narrow
  // (43 in all) and 8 when wide (49).
  for (std::uint32_t i = 1; i <= 6; ++i) put32(b, i);
  b.push_back(0x18);
  std::uint8_t coord = 250;
  for (auto f : flags) {
    put32(b, f);
    // Flag 1 alone is followed by coordinates; a tile with another flag is just its four flag
    // bytes.
    if (f == 1)
      for (int k = 0; k < 2; ++k) {
        b.push_back(coord++);
        if (wide) b.push_back(0);
      }
  }
  return b;
}

const formats::save::Layout NARROW;

TEST(Chunk19, SmallestAndTrailingByte) {
  // Three counts of zero, one each for markers, effects and puffs.
  Bytes empty(12, 0);
  auto c = parse_chunk19(empty, NARROW);
  ASSERT_TRUE(c);
  EXPECT_EQ(write_chunk19(*c, NARROW), empty);
  empty.push_back(0);
  EXPECT_EQ(parse_chunk19(empty, NARROW).error().display(), "invalid data: save chunk 19: parsed 12 of 13 bytes");
  Bytes big(12, 0);
  // After the count 8 bytes are left, and 9 is more than that, so the count itself is refused.
  big[0] = 9;
  EXPECT_EQ(parse_chunk19(big, NARROW).error().display(),
            "invalid data: save chunk 19: count 9 at byte 0 is larger than the file");
  EXPECT_EQ(parse_chunk19(Bytes{1, 0}, NARROW).error().kind, formats::Error::Kind::Short);
}

TEST(Chunk19, MarkersInBothLayoutsAndEffects) {
  for (bool wide : {false, true}) {
    const auto layout = formats::save::Layout::of(4, wide);
    Bytes m = marker({1, 1, 1}, wide);
    EXPECT_EQ(m.size(), wide ? 49u : 43u);
    Bytes b;
    put32(b, 1);
    b.insert(b.end(), m.begin(), m.end());
    put32(b, 1);
    for (std::uint8_t i = 0; i < 27; ++i) b.push_back(i);  // one effect
    put32(b, 1);
    for (std::uint8_t i = 0; i < 14; ++i) b.push_back(100 + i);  // one puff
    auto c = parse_chunk19(b, layout);
    ASSERT_TRUE(c) << c.error().display();
    ASSERT_EQ(c->map_markers.size(), 1u);
    const auto& mk = c->map_markers[0];
    // word_2 is the last of the six words. The tiles hold 250 to 255 in order, so the third one
    // ends in 255.
    EXPECT_EQ(mk.word_2, 6u);
    // In the narrow layout 255 is an ordinary coordinate, not "none".
    EXPECT_EQ(mk.tile_c.xy->second, 255);
    // Bytes 13 to 16 of the effect, low byte first. variant is its last byte, 26, and state is the
    // last byte of the puff, 100 + 13.
    EXPECT_EQ(c->effects[0].dx, 0x100F0E0Du);
    EXPECT_EQ(c->effects[0].variant, 26);
    EXPECT_EQ(c->type07s[0].state, 113);
    EXPECT_EQ(write_chunk19(*c, layout), b);
  }
}

TEST(Chunk19, BadTileFlag) {
  Bytes b;
  put32(b, 1);
  Bytes m = marker({0, 2}, false);
  b.insert(b.end(), m.begin(), m.end());
  b.resize(b.size() + 8, 0);
  EXPECT_EQ(parse_chunk19(b, NARROW).error().display(),
            "invalid data: save chunk 19: marker tile flag 2 (the writer stores 0 / 1)");
}

TEST(Chunk20, EntriesAndLengthChecks) {
  EXPECT_TRUE(parse_chunk20(Bytes(4, 0))->entries.empty());
  Bytes one{1, 0, 0, 0};
  for (std::uint8_t i = 0; i < 35; ++i) one.push_back(i);
  auto c = parse_chunk20(one);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->entries[0].x, 0x0201);
  // Bytes 31 to 34, the last four of the 35-byte entry.
  EXPECT_EQ(c->entries[0].next_phase, 0x2221201Fu);
  EXPECT_TRUE(c->markers.empty());
  EXPECT_EQ(write_chunk20(c->entries), one);
  one.push_back(0);
  EXPECT_EQ(parse_chunk20(one).error().display(), "invalid data: save chunk 20: parsed 39 of 40 bytes");
  // Two entries need 4 + 2 * 35 = 74 bytes, so 39 bytes end inside the second one.
  Bytes two(39, 0);
  two[0] = 2;
  EXPECT_EQ(parse_chunk20(two).error().kind, formats::Error::Kind::Short);
  // A huge count fails before anything is reserved.
  Bytes huge{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(parse_chunk20(huge).error().kind, formats::Error::Kind::Short);
}

TEST(Chunk21, EntriesAndItems) {
  auto z = parse_chunk21(Bytes{0});
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->empty());
  // One entry: a byte 7, an item count of 2, then two items of 8 bytes, so the second item begins
  // with 8.
  Bytes b{1, 7, 2};
  for (std::uint8_t i = 0; i < 16; ++i) b.push_back(i);
  EXPECT_EQ(b.size(), 19u);
  auto c = parse_chunk21(b);
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)[0].items[1][0], 8);
  EXPECT_EQ(write_chunk21(*c), b);
  b.pop_back();
  EXPECT_EQ(parse_chunk21(b).error().kind, formats::Error::Kind::Short);
  EXPECT_EQ(parse_chunk21(Bytes{}).error().display(), "save chunk 21: need 1 bytes, have 0");
  EXPECT_EQ(parse_chunk21(Bytes{0, 0}).error().display(), "invalid data: save chunk 21: parsed 1 of 2 bytes");
}

}  // namespace
