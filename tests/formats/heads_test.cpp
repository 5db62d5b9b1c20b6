/*
 * Builds heads files byte by byte and checks that parse returns either the expected fields or one
 * exact error. A file is five counted sections in fixed order: names, clothes, groups, pairs and
 * faces. The large test fills each section, compares the result, then parses every shorter prefix
 * of the same bytes, so a layout change must be made in both the builder chain and the
 * expectations.
 */
#include "formats/heads.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::heads::parse;
using fx::LeBytes;

using Rows = std::vector<std::vector<std::uint32_t>>;

TEST(Heads, SmallestFile) {
  // Five 32-bit counts of 0, one for each section, make the 20 bytes.
  std::vector<std::uint8_t> b(20, 0);
  auto h = parse(b);
  ASSERT_TRUE(h) << h.error().display();
  EXPECT_EQ(*h, formats::heads::Heads{});
  b.push_back(0);
  EXPECT_EQ(parse(b).error(), Error::invalid("Heads.dat: 1 bytes left over"));
  EXPECT_EQ(parse(std::vector<std::uint8_t>(3)).error(), Error::short_read(4, 3, "Heads.dat"));
}

TEST(Heads, AllSections) {
  LeBytes f;
  // The length 5 counts stored bytes, not kept text: of "ab", 0, "cd" the reader keeps "ab".
  // Latin-1 0xE9 comes back as the UTF-8 pair C3 A9.
  f.u32(2).u32(5).text("ab").u8(0).text("cd").u32(5).text("Fac\xE9").u8(0);
  f.u32(1);
  // First layer: two rows of 3 and 0 entries (4 + 8 + 12 + 12 bytes).
  f.u32(2).u32(3).u32(0).u32(1).u32(2).u32(3).u32(0).u32(1).u32(1);
  f.u32(0);  // second layer: no rows
  f.u32(1).u32(2).u32(1).u32(4).u32(0);  // one group, two outfit classes
  f.u32(1).u32(2).u32(1).u32(65).u32(0);
  f.u32(2);
  // One count, 3, serves two lists: sprites 10, 11, 12, then counts 0, 1, 2.
  f.u32(2).text("ab").u32(7).u32(3).u32(10).u32(11).u32(12).u32(0).u32(1).u32(2).u16(0xFFFE);
  f.u32(0).u32(0).u32(0).u16(5);
  auto h = parse(f.b);
  ASSERT_TRUE(h) << h.error().display();
  EXPECT_EQ(h->names, (std::vector<std::string>{"ab", "Fac\xC3\xA9"}));
  ASSERT_EQ(h->clothes.size(), 1u);
  const auto& l = h->clothes[0].layers.first;
  EXPECT_EQ(l.images, (Rows{{1, 2, 3}, {}}));
  EXPECT_EQ(l.tables, (Rows{{0, 1, 1}, {}}));
  EXPECT_TRUE(h->clothes[0].layers.second.images.empty());
  EXPECT_EQ(h->groups, (std::vector<Rows>{{{4}, {}}}));
  ASSERT_EQ(h->pairs.size(), 1u);
  EXPECT_EQ(h->pairs[0].first, (std::vector<std::uint32_t>{1, 65}));
  EXPECT_TRUE(h->pairs[0].second.empty());
  ASSERT_EQ(h->faces.size(), 2u);
  EXPECT_EQ(h->faces[0].name, "ab");
  EXPECT_EQ(h->faces[0].group, 7u);
  EXPECT_EQ(h->faces[0].sprites, (std::vector<std::uint32_t>{10, 11, 12}));
  EXPECT_EQ(h->faces[0].counts, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(h->faces[0].value, 0xFFFE);
  EXPECT_TRUE(h->faces[1].name.empty());
  EXPECT_TRUE(h->faces[1].sprites.empty());
  EXPECT_EQ(h->faces[1].value, 5);

  for (std::size_t len = 0; len < f.size(); ++len) EXPECT_FALSE(parse(std::span(f.b).first(len))) << len;
}

TEST(Heads, CountsAreCheckedAgainstTheBytesLeft) {
  LeBytes names;
  // A count may not exceed the bytes after it: 10 against 9 here, 9 against 8 and 11 against 10
  // below.
  names.u32(10).fill(9);
  EXPECT_EQ(parse(names.b).error(), Error::invalid("Heads.dat: count 10 at byte 0 is larger than the file"));
  LeBytes text;
  text.u32(1).u32(9).fill(8);
  EXPECT_EQ(parse(text.b).error(), Error::invalid("Heads.dat: count 9 at byte 4 is larger than the file"));
  LeBytes face;
  face.u32(0).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0).u32(11).fill(10);
  EXPECT_EQ(parse(face.b).error(), Error::invalid("Heads.dat: count 11 at byte 28 is larger than the file"));
  // Row lengths are not checked up front: the values run short instead.
  LeBytes rows;
  // The first value ends at byte 20 with the data, so the second needs 24.
  rows.u32(0).u32(1).u32(1).u32(1000).u32(5);
  EXPECT_EQ(parse(rows.b).error(), Error::short_read(24, 20, "Heads.dat"));
}

}  // namespace
