/*
 * Checks the sequential cursor, the reader that works by offset, the error texts both produce and
 * the layout that sets how wide a position is. A cursor runs over bytes it is given and moves
 * forward only when a read succeeds. A failed read reports how many bytes the input would have
 * needed, counted from its start, which is the number most of these tests compare.
 */
#include "formats/cur.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "formats/reader.hpp"
#include "formats/save/layout.hpp"

namespace {

using formats::Error;
using formats::cur::Cur;
using Bytes = std::vector<std::uint8_t>;

TEST(Error, DisplayTexts) {
  EXPECT_EQ(Error::short_read(1236, 1234, "save chunk 2").display(), "save chunk 2: need 1236 bytes, have 1234");
  EXPECT_EQ(Error::invalid("x").display(), "invalid data: x");
  EXPECT_EQ(Error::io("a: b").display(), "I/O error: a: b");
}

TEST(Cur, FixedReadsAndBounds) {
  Bytes b{0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12};
  Cur c(b, "t");
  EXPECT_EQ(*c.u8(), 1);
  EXPECT_EQ(*c.u16(), 0x1234);
  EXPECT_EQ(*c.i16(), -2);
  EXPECT_EQ(*c.u32(), 0x12345678u);
  auto e = c.u8();
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error(), Error::short_read(10, 9, "t"));
  // A failed read leaves the position unchanged.
  EXPECT_EQ(c.position(), 9u);
  c.set_position(8);
  auto w = c.u32();
  ASSERT_FALSE(w);
  EXPECT_EQ(w.error().need, 12u);
  EXPECT_EQ(c.position(), 8u);
}

TEST(Cur, TakeOverflowReportsLargestNeed) {
  Bytes b{1, 2, 3};
  Cur c(b, "t");
  ASSERT_TRUE(c.u8());
  // Position 1 plus the largest size_t would wrap to 0 and seem to fit; the reported need stays at
  // the largest value instead.
  auto r = c.take(static_cast<std::size_t>(-1));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().need, static_cast<std::size_t>(-1));
  EXPECT_EQ(r.error().have, 3u);
}

TEST(Cur, PositionsByLayout) {
  Bytes b{255, 254, 0xFF, 0x00};
  Cur narrow(b, "t");
  // A narrow position is one byte, with 255 turned into 0xFFFF for none. Wide, the same bytes are
  // read in pairs: FF FE is 0xFEFF, and FF 00 is the plain value 0x00FF.
  EXPECT_EQ(*narrow.pos_none(), 0xFFFF);
  EXPECT_EQ(*narrow.pos_none(), 254);
  Cur wide(b, "t", formats::save::Layout::of(4, true));
  EXPECT_EQ(*wide.pos(), 0xFEFF);
  EXPECT_EQ(*wide.pos_none(), 0x00FF);
}

// Each cursor reads in its own layout, whatever another thread reads in.
TEST(Cur, LayoutIsTheCursorsOwn) {
  const Bytes b{7, 0, 9, 0};
  Cur narrow(b, "t");
  EXPECT_FALSE(narrow.wide());
  // The thread is joined before narrow reads, so a layout shared between cursors would show there.
  // Narrow still reads single bytes, 7 and then 0.
  std::thread([&] {
    Cur wide(b, "t", formats::save::Layout::of(8, true));
    EXPECT_EQ(*wide.pos(), 7);
    EXPECT_EQ(*wide.pos(), 9);
    EXPECT_EQ(wide.layout().gang_slots, 8u);
  }).join();
  EXPECT_EQ(*narrow.pos(), 7);
  EXPECT_EQ(*narrow.pos(), 0);
  EXPECT_EQ(narrow.layout(), formats::save::Layout{});
}

TEST(Cur, CountRule) {
  Bytes ok{2, 0, 0, 0, 9, 9};
  Cur c(ok, "save chunk 2");
  EXPECT_EQ(*c.count32(), 2u);
  Bytes bad{9, 9, 3, 0, 0, 0, 9, 9};
  Cur d(bad, "save chunk 2");
  d.set_position(2);
  // The count is 3 but only 2 bytes follow it. The message names byte 2, where the count starts,
  // not the position after it.
  auto r = d.count32();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "invalid data: save chunk 2: count 3 at byte 2 is larger than the file");
  // The count passes against bytes, not elements; the element read runs short.
  Bytes list{2, 0, 0, 0, 1, 0, 0, 0, 2};
  Cur l(list, "t");
  // Count 2 passes with 5 bytes left; the second element then needs 12 bytes where there are 9.
  auto lr = l.u32_list();
  ASSERT_FALSE(lr);
  EXPECT_EQ(lr.error().kind, Error::Kind::Short);
}

TEST(Cur, String32StopsAtZeroAndReplacesInvalid) {
  Bytes b{4, 0, 0, 0, 'A', 'B', 0, 'C'};
  Cur c(b, "t");
  EXPECT_EQ(*c.string32(), "AB");
  // The text ends at the zero, but the cursor moves over the 4 bytes the length gives: 4 + 4 = 8.
  EXPECT_EQ(c.position(), 8u);
  Bytes bad{2, 0, 0, 0, 'x', 0xE9};
  Cur d(bad, "t");
  EXPECT_EQ(*d.string32(), "x\xEF\xBF\xBD");
}

TEST(Cur, Done) {
  Bytes b{1, 2, 3};
  Cur c(b, "save chunk 2");
  EXPECT_EQ(c.done().error().display(), "invalid data: save chunk 2: 3 bytes left over");
  ASSERT_TRUE(c.take(3));
  EXPECT_TRUE(c.done());
}

TEST(Cur, InlineSprites) {
  Bytes b{2, 0, 1, 0, 0xFF, 0xFF, 3, 0, 5, 0, 6, 0, 0, 0, 0, 0, 9, 8};
  Cur c(b, "people");
  auto s = c.inline_sprites(1);
  ASSERT_TRUE(s) << s.error().display();
  ASSERT_EQ(s->size(), 1u);
  const auto& sp = (*s)[0];
  EXPECT_EQ(sp.width, 2);
  EXPECT_EQ(sp.height, 1);
  EXPECT_EQ(sp.x_offset, -1);
  EXPECT_EQ(sp.y_offset, 3);
  EXPECT_EQ(sp.centre_width, 5);
  EXPECT_EQ(sp.lift, 6);
  EXPECT_EQ(sp.pixels, (Bytes{9, 8}));
  EXPECT_TRUE(c.done());

  // The size check comes after the whole 16-byte header.
  Bytes big{0x01, 0x80, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Cur d(big, "people");
  // The width 0x8001 is negative as a signed 16-bit value, yet with 12 of the 16 header bytes
  // present the short read is reported first.
  auto r = d.inline_sprites(1);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, Error::Kind::Short);
  EXPECT_EQ(r.error().need, 16u);
  big.resize(16, 0);
  Cur e(big, "people");
  EXPECT_EQ(e.inline_sprites(1).error().display(), "invalid data: people: sprite 0 has size -32767x1");
  Cur z(Bytes{}, "people");
  EXPECT_TRUE(z.inline_sprites(0)->empty());
}

TEST(Reader, OffsetsAndBounds) {
  Bytes b{0xFE, 0xFF, 1, 0, 0, 0};
  formats::Reader r(b, "Log.dat");
  EXPECT_EQ(*r.i16(0), -2);
  EXPECT_EQ(*r.u32(2), 1u);
  EXPECT_EQ(r.u32(3).error().display(), "Log.dat: need 7 bytes, have 6");
  // Offset 2 plus the largest size_t would wrap, so the reader too reports the largest need.
  EXPECT_EQ(r.bytes(2, static_cast<std::size_t>(-1)).error().need, static_cast<std::size_t>(-1));
}

TEST(Layout, GangCountSetsTheWidth) {
  using formats::save::Layout;
  const Layout standard;
  EXPECT_EQ(standard.gang_slots, 4u);
  EXPECT_EQ(standard.gang_width, 4u);
  EXPECT_FALSE(standard.wide);
  EXPECT_FALSE(standard.scenario());
  struct Case { std::size_t n, width; };
  // The tested counts up to 4 get width 4, and 5 and 8 get width 8, so slots and width differ for
  // 2 and 5.
  for (auto [n, w] : {Case{2, 4}, Case{4, 4}, Case{5, 8}, Case{8, 8}}) {
    const Layout l = Layout::of(n, true, formats::save::Format::Scenario);
    EXPECT_EQ(l.gang_slots, n);
    EXPECT_EQ(l.gang_width, w) << n;
    EXPECT_EQ(l.columns(), w) << n;
    EXPECT_TRUE(l.scenario());
    EXPECT_FALSE(l.with(formats::save::Format::Save).scenario());
  }
}

}  // namespace
