/*
 * Checks the readers of several small save chunks together with their writers in write_chunks. A
 * chunk is built with LeBytes, parsed, compared field by field and written back, which must give
 * the same bytes. Cut and lengthened copies then pin down the errors: a short read names the total
 * size needed from the start of the chunk, and leftover bytes are reported as parsed against
 * present. Some chunks can't be read alone: chunk 0 needs the layout, the block maps also need the
 * block count, and the street names need the map's width and height.
 */
#include "formats/save/misc.hpp"

#include <gtest/gtest.h>

#include "formats/save/chunk_bytes.hpp"
#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::misc;
namespace wc = formats::save::write_chunks;
using formats::Error;
using tests::LeBytes;
using tests::Bytes;

TEST(Chunk0, NarrowAndWide) {
  const formats::save::Layout narrow_layout, wide = formats::save::Layout::of(4, true);
  LeBytes narrow;
  // The narrow form has no count in front, just 40 entries of 8 bytes: 320 + 1 + 1 + 4 = 326. The
  // first word of an entry is signed, so negative values are stored here to check that the sign
  // survives.
  for (int i = 0; i < 40; ++i) narrow.u32(static_cast<std::uint32_t>(-i)).u32(0x100 + i);
  narrow.u8(7).u8(255).u32(0xDEAD);
  ASSERT_EQ(narrow.size(), 326u);
  auto c = parse_chunk0(narrow, narrow_layout);
  ASSERT_TRUE(c) << c.error().display();
  ASSERT_EQ(c->entries.size(), 40u);
  EXPECT_EQ(c->entries[3].v_0, -3);
  EXPECT_EQ(c->entries[3].v_4, 0x103u);
  EXPECT_EQ(c->x.v, 7);
  EXPECT_EQ(c->y.v, 255);
  EXPECT_EQ(c->value, 0xDEADu);
  EXPECT_EQ(wc::chunk0(*c, narrow_layout), narrow.get());
  Bytes cut(narrow.get().begin(), narrow.get().end() - 1);
  EXPECT_EQ(parse_chunk0(cut, narrow_layout).error(), Error::short_read(326, 325, "save chunk 0"));

  // The wide form starts with a count and has two-byte x and y, so with no entries it is 4 + 2 + 2
  // + 4 = 12 bytes.
  Bytes empty = LeBytes().u32(0).u16(0x1234).u16(0x0102).u32(9);
  ASSERT_EQ(empty.size(), 12u);
  auto e = parse_chunk0(empty, wide);
  ASSERT_TRUE(e) << e.error().display();
  EXPECT_TRUE(e->entries.empty());
  EXPECT_EQ(e->x.v, 0x1234);
  EXPECT_EQ(wc::chunk0(*e, wide), empty);
  Bytes two = LeBytes().u32(2).u32(1).u32(2).u32(3).u32(4).u16(1).u16(2).u32(9);
  auto t = parse_chunk0(two, wide);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->entries[1].v_4, 4u);
  EXPECT_EQ(wc::chunk0(*t, wide), two);
  // Eight bytes follow the count, far too few for 50 entries, and the error names the count and
  // where it stands.
  EXPECT_EQ(parse_chunk0(LeBytes().u32(50).fill(8), wide).error().display(),
            "invalid data: save chunk 0: count 50 at byte 0 is larger than the file");
  Bytes longer = empty;
  longer.push_back(0);
  EXPECT_EQ(parse_chunk0(longer, wide).error().display(), "invalid data: save chunk 0: parsed 12 of 13 bytes");
}

TEST(Chunk11And23, FixedSizes) {
  Bytes raw(376);
  // 7 is odd, so the pattern repeats only after 256 bytes and a block read from a shifted offset
  // would not compare equal. The last byte is 375 * 7 = 2625, which is 65 after the cast.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
  auto c = parse_chunk11(raw);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->raw[375], static_cast<std::uint8_t>(375 * 7));
  EXPECT_EQ(wc::chunk11(*c), raw);
  EXPECT_EQ(parse_chunk11(Bytes(375)).error(), Error::short_read(376, 375, "save chunk 11"));
  EXPECT_EQ(parse_chunk11(Bytes(377)).error().display(), "invalid data: save chunk 11: parsed 376 of 377 bytes");

  for (std::size_t n : {0u, 1u, 2u, 3u, 26u}) {
    // The first three bytes are read one at a time and the other 24 as one block: 2 bytes fail
    // asking for 3, while 3 bytes already fail asking for 27.
    std::size_t need = n < 3 ? n + 1 : 27;
    EXPECT_EQ(parse_chunk23(Bytes(n)).error(), Error::short_read(need, n, "save chunk 23")) << n;
  }
  Bytes b23 = LeBytes().u8(1).u8(2).u8(3).fill(24, 0x44);
  auto d = parse_chunk23(b23);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->b_2, 3);
  EXPECT_EQ(d->bytes_3[23], 0x44);
  EXPECT_EQ(wc::chunk23(*d), b23);
  EXPECT_EQ(parse_chunk23(Bytes(28)).error().display(), "invalid data: save chunk 23: parsed 27 of 28 bytes");
}

TEST(Chunk16, CourtCases) {
  auto none = parse_chunk16(Bytes(4));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->cases.empty());
  // A case takes 9 bytes, five single ones and a signed word, so the chunk is 4 + 9 = 13 bytes.
  // 0xFFFFFFFE must come back as -2.
  Bytes one = LeBytes().u32(1).u8(1).u8(2).u8(3).u8(4).u8(5).u32(0xFFFFFFFE);
  auto c = parse_chunk16(one);
  ASSERT_TRUE(c) << c.error().display();
  ASSERT_EQ(c->cases.size(), 1u);
  EXPECT_EQ(c->cases[0].police, 3);
  EXPECT_EQ(c->cases[0].event, -2);
  EXPECT_EQ(wc::chunk16(*c), one);
  Bytes cut(one.begin(), one.end() - 1);
  EXPECT_EQ(parse_chunk16(cut).error(), Error::short_read(13, 12, "save chunk 16"));
  EXPECT_EQ(parse_chunk16(Bytes(3)).error(), Error::short_read(4, 3, "save chunk 16"));
  EXPECT_EQ(parse_chunk16(LeBytes().u32(0xFFFFFFFF)).error().display(),
            "invalid data: save chunk 16: count 4294967295 at byte 0 is larger than the file");
  Bytes longer = one;
  longer.push_back(0);
  EXPECT_EQ(parse_chunk16(longer).error().display(), "invalid data: save chunk 16: parsed 13 of 14 bytes");
}

TEST(BlockMaps, OneMapPerGangColumn) {
  const formats::save::Layout four_gangs, eight_gangs = formats::save::Layout::of(8, false);
  // The chunk stores neither the block count nor the number of maps; the first is an argument and
  // the second comes from the layout. With no blocks an empty chunk is complete.
  auto empty = parse_block_maps(Bytes{}, 0, four_gangs);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->maps[0].empty());
  EXPECT_EQ(parse_block_maps(Bytes{0}, 0, four_gangs).error().display(), "invalid data: save chunk 3: parsed 0 of 1 bytes");

  Bytes four = LeBytes().bytes({1, 2, 3}).bytes({4, 5, 6}).bytes({7, 8, 9}).bytes({10, 11, 12});
  auto m = parse_block_maps(four, 3, four_gangs);
  ASSERT_TRUE(m) << m.error().display();
  EXPECT_EQ(m->maps[3], (Bytes{10, 11, 12}));
  // The result has room for eight maps whatever the layout; those past the gang width stay empty.
  EXPECT_TRUE(m->maps[4].empty());
  EXPECT_EQ(wc::block_maps(*m, four_gangs), four);
  Bytes cut(four.begin(), four.end() - 1);
  EXPECT_EQ(parse_block_maps(cut, 3, four_gangs).error(), Error::short_read(12, 11, "save chunk 3"));
  // A block count beyond the chunk fails on the first map.
  EXPECT_EQ(parse_block_maps(four, 1ull << 40, four_gangs).error(), Error::short_read(1ull << 40, 12, "save chunk 3"));

  // A map left shorter is padded to the longest one.
  m->maps[1] = {4};
  // Map 5 is not written for four gangs, but its length of 4 still sets the padded length, so the
  // three-byte maps gain a zero as well.
  m->maps[5] = {1, 1, 1, 1};
  EXPECT_EQ(wc::block_maps(*m, four_gangs), (Bytes{1, 2, 3, 0, 4, 0, 0, 0, 7, 8, 9, 0, 10, 11, 12, 0}));

  Bytes eight(16);
  for (std::size_t i = 0; i < 16; ++i) eight[i] = static_cast<std::uint8_t>(i);
  auto e = parse_block_maps(eight, 2, eight_gangs);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->maps[7], (Bytes{14, 15}));
  EXPECT_EQ(wc::block_maps(*e, eight_gangs), eight);
}

TEST(StreetNames, WidthPlusOneAndHeightPlusOne) {
  // Width 0 and height 0 still mean one name on each axis. A name is a length byte and its
  // characters, and an empty name is just the byte 0.
  Bytes zero = LeBytes().str8("Main").str8("");
  auto z = parse_street_names(zero, 0, 0);
  ASSERT_TRUE(z) << z.error().display();
  ASSERT_EQ(z->x_names.size(), 1u);
  ASSERT_EQ(z->y_names.size(), 1u);
  EXPECT_TRUE(z->y_names[0].bytes.empty());
  EXPECT_EQ(wc::street_names(*z), zero);

  // Names are kept as raw bytes, so 0xE9 must pass through unchanged. The sizes are 2 + 4 + 2 + 4
  // + 4 = 16 bytes, three x names and then two y names.
  Bytes b = LeBytes().str8("A").str8("\xE9t\xE9").str8("C").str8("1st").str8("2nd");
  auto s = parse_street_names(b, 2, 1);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->x_names[1].bytes, (Bytes{0xE9, 't', 0xE9}));
  EXPECT_EQ(s->y_names[1].bytes, (Bytes{'2', 'n', 'd'}));
  EXPECT_EQ(wc::street_names(*s), b);
  Bytes longer = b;
  longer.push_back(0);
  EXPECT_EQ(parse_street_names(longer, 2, 1).error().display(),
            "invalid data: save chunk 13: parsed 16 of 17 bytes");
  // Height 2 asks for a sixth name, whose length byte would be the 17th byte.
  EXPECT_EQ(parse_street_names(b, 2, 2).error(), Error::short_read(17, 16, "save chunk 13"));
  // The largest width cannot make the loop wrap; the bytes run out first.
  EXPECT_EQ(parse_street_names(b, 0xFFFFFFFF, 0).error(), Error::short_read(17, 16, "save chunk 13"));
}

}  // namespace
