/*
 * Checks the readers of two files, locations.dat and Damage.dat, and the cursor type used to read
 * bytes in order. Each test writes its input with LeBytes, field by field in file order, and
 * compares the parsed structure or the exact error. Short-read errors carry the end offset of the
 * value that did not fit and the size of the data, both counted from the start of the file. The
 * tests with full files also parse every shorter prefix, so an added field must appear in the
 * builder chain at its right place.
 */
#include "formats/locations.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::locations::parse_damage;
using formats::locations::parse_locations;
using fx::LeBytes;

// Everything after the locations section, with all counts 0.
LeBytes& empty_tail(LeBytes& f) {
  // Record count (16 bits) and sequence count (8 bits), then three damage table counts, four plain
  // words and three value list counts: 3 + 12 + 8 + 12 = 35 bytes.
  f.u16(0).u8(0);
  f.u32(0).u32(0).u32(0);
  f.u16(0).u16(0).u16(0).u16(0);
  return f.u32(0).u32(0).u32(0);
}

TEST(Locations, SmallestFile) {
  LeBytes f;
  f.u32(0).u16(0);
  empty_tail(f);
  // Two empty counts, 4 + 2 bytes, come before the 35 bytes of the tail.
  ASSERT_EQ(f.size(), 41u);
  auto d = parse_locations(f.b);
  ASSERT_TRUE(d) << d.error().display();
  EXPECT_EQ(*d, formats::locations::LocationsDat{});
}

TEST(Locations, AllSections) {
  LeBytes f;
  f.u32(2).u32(0).u32(5);
  f.u16(1);
  // A location holds four grids, each a row count and a column count followed by the values. Even
  // rows, counted from 0, are one value shorter than the column count; odd rows have the full
  // number.
  f.u32(3).u32(4);  // grid 0: rows of 3, 4 and 3 values
  for (std::uint32_t v = 0; v < 10; ++v) f.u32(v);
  f.u32(0).u32(9);  // no rows
  f.u32(1).u32(1);  // one even row: no values
  // Two rows with 2 columns: row 0 takes one value, 7, and row 1 takes two, 8 and 9.
  f.u32(2).u32(2).u32(7).u32(8).u32(9);
  f.u8(3);  // kind
  f.u16(2);
  // A record opens with a byte count and that many choices; the rest has a fixed size. The four
  // bytes are read as signed, so 0xFF is -1 and 0x80 is -128.
  f.u8(2).u8(0).u8(1).u16(40).bytes({0xFF, 0x80, 0x7F, 0x01}).u16(1).u16(2).u8(3);
  f.u8(0).u16(41).bytes({0, 0, 0, 0}).u16(0).u16(0).u8(0);
  // One sequence is three lists, each with its own byte count: {7}, {} and {8, 9}.
  f.u8(1).u8(1).u16(7).u8(0).u8(2).u16(8).u16(9);
  // Damage tables are rows of 32 bytes. In the first, 30 zeros put the low byte of 0xBEEF, 0xEF,
  // at index 30; the last holds 64 / 32 = 2 rows.
  f.u32(1).fill(30).u16(0xBEEF).u32(0).u32(2).fill(64, 1);
  f.u16(1).u16(2).u16(3).u16(4);
  f.u32(2).u16(11).u16(12).u32(0).u32(1).u16(0xFFFF);
  auto d = parse_locations(f.b);
  ASSERT_TRUE(d) << d.error().display();
  EXPECT_EQ(d->look_starts, (std::vector<std::uint32_t>{0, 5}));
  ASSERT_EQ(d->locations.size(), 1u);
  const auto& l = d->locations[0];
  EXPECT_EQ(l.grids[0].row_count, 3u);
  EXPECT_EQ(l.grids[0].col_count, 4u);
  EXPECT_EQ(l.grids[0].rows,
            (std::vector<std::vector<std::uint32_t>>{{0, 1, 2}, {3, 4, 5, 6}, {7, 8, 9}}));
  EXPECT_TRUE(l.grids[1].rows.empty());
  EXPECT_EQ(l.grids[1].col_count, 9u);
  EXPECT_EQ(l.grids[2].rows, (std::vector<std::vector<std::uint32_t>>{{}}));
  EXPECT_EQ(l.grids[3].rows, (std::vector<std::vector<std::uint32_t>>{{7}, {8, 9}}));
  EXPECT_EQ(l.kind, 3);
  ASSERT_EQ(d->records.size(), 2u);
  EXPECT_EQ(d->records[0].choices, (std::vector<std::uint8_t>{0, 1}));
  EXPECT_EQ(d->records[0].first, 40);
  EXPECT_EQ(d->records[0].signed_bytes, (std::array<std::int8_t, 4>{-1, -128, 127, 1}));
  EXPECT_EQ(d->records[0].word_a, 1);
  EXPECT_EQ(d->records[0].word_b, 2);
  EXPECT_EQ(d->records[0].byte_c, 3);
  EXPECT_TRUE(d->records[1].choices.empty());
  ASSERT_EQ(d->sequences.size(), 1u);
  EXPECT_EQ(d->sequences[0], (formats::locations::Sequence{{{7}, {}, {8, 9}}}));
  ASSERT_EQ(d->damage_tables[0].size(), 1u);
  EXPECT_EQ(d->damage_tables[0][0][30], 0xEF);
  EXPECT_TRUE(d->damage_tables[1].empty());
  EXPECT_EQ(d->damage_tables[2].size(), 2u);
  EXPECT_EQ(d->tail_words, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(d->value_lists[0], (std::vector<std::uint16_t>{11, 12}));
  EXPECT_TRUE(d->value_lists[1].empty());
  EXPECT_EQ(d->value_lists[2], (std::vector<std::uint16_t>{0xFFFF}));

  // Cutting it anywhere fails on a short read at or before the cut's end.
  for (std::size_t len = 0; len < f.size(); ++len) {
    auto e = parse_locations(std::span(f.b).first(len));
    ASSERT_FALSE(e) << len;
    EXPECT_EQ(e.error().kind, Error::Kind::Short) << len;
    EXPECT_EQ(e.error().have, len);
    EXPECT_GT(e.error().need, len);
  }
}

TEST(Locations, Errors) {
  for (std::size_t len = 0; len < 4; ++len)
    EXPECT_EQ(parse_locations(std::vector<std::uint8_t>(len)).error(), Error::short_read(4, len, "locations.dat"));
  EXPECT_EQ(parse_locations(std::vector<std::uint8_t>(4)).error(), Error::short_read(6, 4, "locations.dat"));
  // A grid with no columns asks for 4,294,967,295 values in its first row.
  LeBytes cols;
  // The 26 bytes end after three values of that row, so the fourth needs 30.
  cols.u32(0).u16(1).u32(1).u32(0).fill(12);
  EXPECT_EQ(parse_locations(cols.b).error(), Error::short_read(cols.size() + 4, cols.size(), "locations.dat"));
  // Absurd counts fail at the end of the data, having reserved nothing.
  LeBytes starts;
  // One value is present after the count; the second would end at byte 12.
  starts.u32(0xFFFFFFFF).u32(1);
  EXPECT_EQ(parse_locations(starts.b).error(), Error::short_read(12, 8, "locations.dat"));
  LeBytes extra;
  extra.u32(0).u16(0);
  empty_tail(extra).u8(0);
  EXPECT_EQ(parse_locations(extra.b).error(), Error::invalid("locations.dat: 1 bytes left over"));
}

TEST(Locations, CursorReads) {
  std::vector<std::uint8_t> b{1, 2, 3, 4, 5, 6, 7};
  formats::cur::Cur c(b, "locations.dat");
  EXPECT_EQ(*c.u16(), 0x0201);
  // After the u16 the first value takes bytes 2 to 5 and the second would end at byte 10.
  EXPECT_EQ(c.u32s(2).error(), Error::short_read(10, 7, "locations.dat"));
  EXPECT_EQ(c.position(), 6u);  // the first value was read, the second failed
  EXPECT_EQ(c.take(2).error(), Error::short_read(8, 7, "locations.dat"));
  // A take that fails leaves the position alone, and so does done, which is why byte 7 can still
  // be read below.
  EXPECT_EQ(c.position(), 6u);
  EXPECT_EQ(c.done().error(), Error::invalid("locations.dat: 1 bytes left over"));
  EXPECT_EQ(*c.u8(), 7);
  EXPECT_TRUE(c.done());
}

// Appends a 16-byte head and then w * h pixels of one value. A negative side counts as 0, since
// casting it to size_t directly would give a huge fill.
LeBytes& image(LeBytes& f, int w, int h, std::uint8_t px) {
  f.i16(w).i16(h).i16(-2).i16(3).u16(4).u16(5).u32(0x01020304);
  return f.fill(static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)), px);
}

TEST(Damage, SetsAndGroups) {
  LeBytes f;
  f.u32(2);
  f.u16(2);
  // One count, 2, sizes three lists in turn: 32-bit images, then 16-bit dx and dy. The flag byte
  // follows.
  f.u8(2).u32(0x10005).u32(6).u16(1).u16(2).u16(50).u16(60).u8(1);
  f.u8(0).u8(0);  // part with empty lists
  // The set's own value comes after its parts, not before them.
  f.i16(-7);
  f.u16(0).i16(3);  // set without parts: 4 bytes
  f.u8(3);
  f.u8(2);
  image(f, 2, 2, 9);
  // A negative width is kept as read, but no pixel bytes follow the head.
  image(f, -3, 5, 0);
  f.u8(0);
  f.u8(1);
  image(f, 1, 0, 0);
  auto d = parse_damage(f.b);
  ASSERT_TRUE(d) << d.error().display();
  ASSERT_EQ(d->sets.size(), 2u);
  ASSERT_EQ(d->sets[0].parts.size(), 2u);
  const auto& p = d->sets[0].parts[0];
  EXPECT_EQ(p.images, (std::vector<std::uint32_t>{0x10005, 6}));
  EXPECT_EQ(p.dx, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_EQ(p.dy, (std::vector<std::uint16_t>{50, 60}));
  EXPECT_EQ(p.flag, 1);
  EXPECT_TRUE(d->sets[0].parts[1].images.empty());
  EXPECT_EQ(d->sets[0].value, -7);
  EXPECT_TRUE(d->sets[1].parts.empty());
  EXPECT_EQ(d->sets[1].value, 3);
  ASSERT_EQ(d->groups.size(), 3u);
  ASSERT_EQ(d->groups[0].size(), 2u);
  const auto& img = d->groups[0][0];
  EXPECT_EQ(img.pixels, std::vector<std::uint8_t>(4, 9));
  EXPECT_EQ(img.x_offset, -2);
  EXPECT_EQ(img.y_offset, 3);
  EXPECT_EQ(img.centre_width, 4);
  EXPECT_EQ(img.lift, 5);
  EXPECT_EQ(img.extra, 0x01020304u);
  EXPECT_EQ(d->groups[0][1].width, -3);
  EXPECT_TRUE(d->groups[0][1].pixels.empty());
  EXPECT_TRUE(d->groups[1].empty());
  EXPECT_TRUE(d->groups[2][0].pixels.empty());

  for (std::size_t len = 0; len < f.size(); ++len) {
    auto e = parse_damage(std::span(f.b).first(len));
    ASSERT_FALSE(e) << len;
    EXPECT_EQ(e.error().what, "Damage.dat");
  }
}

TEST(Damage, Errors) {
  LeBytes smallest;
  smallest.u32(0).u8(0);
  auto d = parse_damage(smallest.b);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->sets.empty());
  EXPECT_TRUE(d->groups.empty());
  smallest.u8(0);
  EXPECT_EQ(parse_damage(smallest.b).error(), Error::invalid("Damage.dat: 1 bytes left over"));
  EXPECT_EQ(parse_damage(std::vector<std::uint8_t>(3)).error(), Error::short_read(4, 3, "Damage.dat"));
  // The last pixel block one byte short.
  LeBytes cut;
  cut.u32(0).u8(1).u8(1);
  // 6 bytes of counts, 16 of head and 9 of pixels make 31; dropping one leaves 30.
  image(cut, 3, 3, 1);
  cut.b.pop_back();
  EXPECT_EQ(parse_damage(cut.b).error(), Error::short_read(cut.size() + 1, cut.size(), "Damage.dat"));
  // A head cut short fails at its first missing field.
  LeBytes head;
  // Width and height end at byte 10, and the next 16-bit field has just one of its two bytes.
  head.u32(0).u8(1).u8(1).i16(1).i16(1).u8(0);
  EXPECT_EQ(parse_damage(head.b).error(), Error::short_read(12, 11, "Damage.dat"));
  LeBytes many;
  // The four bytes after the count make one complete empty set; the second set's part count would
  // end at byte 10.
  many.u32(0xFFFFFFFF).u16(0).i16(0);
  EXPECT_EQ(parse_damage(many.b).error(), Error::short_read(10, 8, "Damage.dat"));
}

}  // namespace
