/*
 * Checks the building blocks from which object records are read and written. Small records
 * declared here with TVN_FIELDS go through rd, to_bytes, debug and first_difference, which all
 * work from the same field list. The cursor carries the layout, and the layout decides how many
 * bytes some field types take, so many samples are tried under two layouts. The other tests cover
 * the error texts, the nesting limit, the field types that depend on the gang count, and the
 * shared storage of GridBytes.
 */
#include "formats/save/objects/field_types.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

using namespace formats::save::objects;
using formats::Error;
using formats::cur::Cur;
using Bytes = std::vector<std::uint8_t>;
using formats::save::Layout;

const Layout STANDARD;
const Layout SCENARIO = Layout{}.with(Format::Scenario);

// Takes 6 bytes when b is absent (2 for a and a zero presence word) and 10 when it is present.
struct Inner {
  std::uint16_t a = 0;
  std::optional<std::uint32_t> b;
  TVN_FIELDS(Inner, a, b)
};

// Holds one field of each kind that needs its own handling. The order in TVN_FIELDS is the stored
// order, so changing it changes the bytes the tests expect.
struct Outer {
  std::uint8_t tag = 0;
  std::array<std::uint8_t, 3> raw{};
  std::vector<Inner> items;
  Box<Inner> boxed;
  SaveOnly<std::uint8_t> extra;
  Wide w;
  TVN_FIELDS(Outer, tag, raw, items, boxed, extra, w)
};

template <class T>
T read_all(const Bytes& b, const Layout& l = STANDARD) {
  // The cursor must end exactly at the end of the data, so a field read too narrow is noticed even
  // if its value looks right.
  Cur c(b, "test", l);
  auto v = rd<T>(c);
  EXPECT_TRUE(v) << v.error().display();
  EXPECT_TRUE(c.done());
  return *v;
}

TEST(Records, ReadWriteRoundTripByFieldList) {
  Bytes b{7, 1, 2, 3,                            // tag, raw
          1, 0, 0, 0, 5, 0, 0, 0, 0, 0,          // items: one Inner{5, None}
          9, 0, 7, 0, 0, 0, 4, 0, 0, 0,          // boxed: Inner{9, present 4 (word 7)}
          0xAA,                                  // extra
          0x10, 0x20, 0x30, 0x40};               // w
  auto v = read_all<Outer>(b);
  EXPECT_EQ(v.tag, 7);
  ASSERT_EQ(v.items.size(), 1u);
  EXPECT_EQ(v.items[0].a, 5);
  EXPECT_FALSE(v.items[0].b);
  EXPECT_EQ(v.boxed->b, 4u);
  EXPECT_EQ(*v.extra, 0xAA);
  EXPECT_EQ(v.w, 0x40302010u);
  // A present optional is written back with the presence word 1.
  Bytes expect = b;
  // Offset 16 is where the presence word of boxed starts: 4 bytes of tag and raw, 4 of count, 6
  // for the one item and 2 for a.
  expect[16] = 1;
  EXPECT_EQ(to_bytes(v, STANDARD), expect);
  EXPECT_EQ(debug(v.items[0]), "Inner { a: 5, b: None }");
}

TEST(Records, ScenarioLayoutDropsSaveOnlyAndNarrowsWide) {
  // The same record in the scenario layout: extra takes no bytes at all and w takes two, which
  // gives 4 + 4 + 6 + 2 = 16.
  Bytes b{7, 1, 2, 3, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0x10, 0x20};
  auto v = read_all<Outer>(b, SCENARIO);
  EXPECT_FALSE(v.extra.has_value());
  EXPECT_EQ(v.w, 0x2010u);
  // Writing the narrow form keeps the low half of w and drops 0x1234.
  v.w = 0x12345678;
  auto out = to_bytes(v, SCENARIO);
  EXPECT_EQ(Bytes(out.end() - 2, out.end()), (Bytes{0x78, 0x56}));
  // An absent save-only value is written as its zero value in the save layout.
  auto save = to_bytes(v, STANDARD);
  // The save form is longer by the one byte of extra and the two upper bytes of w. extra stands at
  // offset 14, after tag, raw, an empty list and a 6-byte Inner.
  EXPECT_EQ(save.size(), out.size() + 1 + 2);
  EXPECT_EQ(save[14], 0);
}

TEST(Records, FirstErrorStopsTheRecord) {
  // The count of 2 passes because two bytes are left. They fill a of the first item, and its
  // presence word would then need bytes 10 to 13, hence 14.
  Bytes b{7, 1, 2, 3, 2, 0, 0, 0, 5, 0};
  Cur c(b, "save chunk 5");
  auto v = rd<Outer>(c);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().display(), "save chunk 5: need 14 bytes, have 10");
}

// Every field of a fixed stored size, so the record is read in one step when
// its bytes are all there.
struct Leaf {
  std::uint32_t v = 0;
  TVN_FIELDS(Leaf, v)
};
// 13 bytes in a narrow layout and 15 in a wide one, as x and y each grow by a byte.
struct Flat {
  std::uint8_t a = 0;
  Coord x;
  CoordOr y;
  std::array<std::uint8_t, 2> raw{};
  Fixed<std::uint16_t, 2> w;
  Leaf leaf;
  TVN_FIELDS(Flat, a, x, y, raw, w, leaf)
};

TEST(Records, FixedSizeRecordsReadWholeOrFailAtTheShortField) {
  struct Case {
    bool wide;
    Bytes bytes;
    // The two elements of w have an end each, so a cut between them must be reported at the second
    // element.
    std::vector<std::size_t> ends;  // where each single read ends
    std::uint16_t x, y;
  };
  const Case cases[] = {
      {false, {1, 200, 255, 8, 9, 0x34, 0x12, 0x78, 0x56, 4, 3, 2, 1}, {1, 2, 3, 5, 7, 9, 13}, 200, 0xFFFF},
      {true, {1, 200, 1, 255, 0, 8, 9, 0x34, 0x12, 0x78, 0x56, 4, 3, 2, 1}, {1, 3, 5, 7, 9, 11, 15}, 0x1C8, 0xFF},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.wide ? "wide" : "narrow");
    const Layout layout = Layout::of(4, t.wide);
    Cur c(t.bytes, "t", layout);
    auto v = rd<Flat>(c);
    ASSERT_TRUE(v) << v.error().display();
    EXPECT_EQ(c.position(), t.bytes.size());
    EXPECT_EQ(v->a, 1);
    EXPECT_EQ(v->x, t.x);
    EXPECT_EQ(v->y, t.y);
    EXPECT_EQ(v->raw, (std::array<std::uint8_t, 2>{8, 9}));
    EXPECT_EQ(v->w.v, (std::vector<std::uint16_t>{0x1234, 0x5678}));
    EXPECT_EQ(v->leaf.v, 0x01020304u);
    // Cut short anywhere, the read fails at the field the bytes end in.
    for (std::size_t n = 0; n < t.bytes.size(); ++n) {
      Bytes cut(t.bytes.begin(), t.bytes.begin() + static_cast<std::ptrdiff_t>(n));
      Cur s(cut, "t", layout);
      auto r = rd<Flat>(s);
      ASSERT_FALSE(r) << n;
      // The first end greater than n belongs to the field that could not be completed. In the
      // narrow case 5 bytes give 7, the first element of w, and 4 bytes give 5, the end of raw.
      const std::size_t need = *std::upper_bound(t.ends.begin(), t.ends.end(), n);
      EXPECT_EQ(r.error().display(), base::cat("t: need ", need, " bytes, have ", n));
    }
    // A list of them: the same values one after the other.
    Bytes two{2, 0, 0, 0};
    two.insert(two.end(), t.bytes.begin(), t.bytes.end());
    two.insert(two.end(), t.bytes.begin(), t.bytes.end());
    Cur l(two, "t", layout);
    auto list = rd<std::vector<Flat>>(l);
    ASSERT_TRUE(list) << list.error().display();
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1], *v);
  }
}

TEST(Records, CountedListRule) {
  // A count equal to the bytes left passes; wider elements then run short.
  Bytes eq{3, 0, 0, 0, 1, 2, 3};
  Cur c(eq, "t");
  auto r = rd<std::vector<std::uint16_t>>(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, Error::Kind::Short);
  // One more than the 3 bytes left is refused at the count, before any element is read, so the
  // error is not a short read.
  Bytes over{4, 0, 0, 0, 1, 2, 3};
  Cur d(over, "t");
  EXPECT_EQ(rd<std::vector<std::uint8_t>>(d).error().display(),
            "invalid data: t: count 4 at byte 0 is larger than the file");
}

TEST(Records, WholeChecksTheChunkLength) {
  // An Inner of 6 bytes with one byte after it. rd alone would accept this; whole also demands
  // that nothing is left over.
  Bytes b{1, 0, 0, 0, 0, 0, 9};
  auto r = chunks::whole<Inner>(b, "save chunk 5", 5, STANDARD);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "invalid data: save chunk 5: parsed 6 of 7 bytes");
  Bytes ok{1, 0, 0, 0, 0, 0};
  EXPECT_TRUE(chunks::whole<Inner>(ok, "save chunk 5", 5, STANDARD));
}

TEST(Records, NestingGuard) {
  Bytes b(10, 0);
  Cur c(b, "save chunk 6");
  c.set_position(3);
  // go(n) opens n levels inside one another and returns n, without moving the cursor. The position
  // set above therefore shows up in the error text.
  std::function<formats::Result<int>(int)> go = [&](int level) -> formats::Result<int> {
    return nested(c, [&]() -> formats::Result<int> {
      if (level == 1) return 1;
      TRY(int n, go(level - 1));
      return n + 1;
    });
  };
  EXPECT_EQ(*go(64), 64);
  auto deep = go(65);
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().display(), "invalid data: save chunk 6: objects nested too deeply at byte 3");
  EXPECT_EQ(c.depth(), 0u);  // every level closed again, also after the failure
  // If the failed run had left a level open, 64 more would no longer fit.
  EXPECT_EQ(*go(64), 64);
}

TEST(Records, BadTagText) {
  Bytes b(1235, 0);
  Cur c(b, "save chunk 15");
  // The tag has already been read when bad is called, so the message gives the position one byte
  // back, 1234.
  c.set_position(1235);
  EXPECT_EQ(bad(c, "object type", 0x17).display(), "invalid data: save chunk 15: unknown object type 0x17 at byte 1234");
}

TEST(Records, FirstDifferenceNamesTheField) {
  Outer a, b;
  a.items.resize(2);
  b.items.resize(2);
  // Equal records give an empty result; otherwise the result is the path to the first field that
  // differs.
  EXPECT_FALSE(first_difference(a, b));
  b.items[1].b = 3;
  EXPECT_EQ(first_difference(a, b), "items[1].b");
  // With lists of different length the lengths are reported, 2 against 1, because the one element
  // both have is equal.
  b.items.resize(1);
  EXPECT_EQ(first_difference(a, b), "items[len 2 vs 1]");
}

TEST(SharedFields, GangBytesByWidth) {
  // Eight bytes are held in memory, but as many as the layout has gangs are stored. With four
  // gangs the 5 is lost on writing and reads back as 0.
  GangBytes g{{1, 2, 3, 4, 5, 0, 0, 0}};
  auto out = to_bytes(g, STANDARD);
  EXPECT_EQ(out, (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(read_all<GangBytes>(out), (GangBytes{{1, 2, 3, 4, 0, 0, 0, 0}}));
  EXPECT_EQ(to_bytes(g, Layout::of(8, false)).size(), 8u);
  // The width needed is the last nonzero index plus one, here 5 + 1, and never less than 4, even
  // for an empty list.
  EXPECT_EQ(GangBytes::used({GangBytes{{0, 0, 0, 0, 0, 9, 0, 0}}}), 6u);
  EXPECT_EQ(GangBytes::used({GangBytes{}}), 4u);
  EXPECT_EQ(GangBytes::used({}), 4u);
  // The first gang is the lowest byte of the number, and leading zeros are left out.
  EXPECT_EQ(g.hex(), "504030201");
}

TEST(SharedFields, GangTableAndWords) {
  Bytes b32(32);
  // Values start at 1, so a 0 in the table can't have come from the data.
  for (std::size_t i = 0; i < 32; ++i) b32[i] = static_cast<std::uint8_t>(i + 1);
  Cur c(b32, "t", STANDARD);
  auto four = rd<GangTable<32>>(c);
  ASSERT_TRUE(four);
  // Four gangs take half of the 32 bytes; the rest of the table is zero in memory and is not
  // stored.
  EXPECT_EQ(c.position(), 16u);
  EXPECT_EQ(four->saved(STANDARD).size(), 16u);
  EXPECT_EQ((*four)[16], 0);
  const Layout eight = Layout::of(8, false);
  auto t = read_all<GangTable<32>>(b32, eight);
  EXPECT_EQ(t.saved(eight).size(), 32u);
  EXPECT_EQ(to_bytes(t, eight), b32);
  GangWords w{{-1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_EQ(to_bytes(w, STANDARD).size(), 16u);
  EXPECT_EQ(to_bytes(w, eight).size(), 32u);
  auto ob = w.orig_bytes();
  // The words are laid out low byte first: -1 fills bytes 0 to 3 with 0xFF, and the 2 begins at
  // byte 4.
  EXPECT_EQ(ob[0], 0xFF);
  EXPECT_EQ(ob[4], 2);
}

TEST(SharedFields, CoordsByLayout) {
  Bytes b{255, 254};
  Cur c(b, "t", STANDARD);
  // In one byte 255 means no coordinate and is widened to 0xFFFF; 254 is still a plain value. With
  // two bytes, 0x00FF stays 255.
  EXPECT_EQ(*rd<CoordOr>(c), 0xFFFF);
  EXPECT_EQ(*rd<CoordOr>(c), 254);
  Bytes w{0xFF, 0x00};
  const Layout wide = Layout::of(4, true);
  Cur d(w, "t", wide);
  EXPECT_EQ(*rd<CoordOr>(d), 0x00FF);
  EXPECT_EQ(to_bytes(CoordOr(0xFFFF), STANDARD), (Bytes{255}));
  EXPECT_EQ(to_bytes(Coord(0x1234), wide), (Bytes{0x34, 0x12}));
}

TEST(SharedFields, SaveOnlyByte) {
  // No bytes are needed in the scenario layout, so reading from an empty buffer must succeed and
  // leave the value absent.
  Bytes none;
  Cur c(none, "t", SCENARIO);
  auto v = rd<SaveOnly<std::uint8_t>>(c);
  ASSERT_TRUE(v);
  EXPECT_FALSE(v->has_value());
  EXPECT_TRUE(to_bytes(*v, SCENARIO).empty());
  EXPECT_EQ(to_bytes(SaveOnly<std::uint8_t>(), STANDARD), (Bytes{0}));
  // The zero value of a list is its count of 0, which takes four bytes.
  EXPECT_EQ(to_bytes(SaveOnly<std::vector<std::uint8_t>>(), STANDARD), (Bytes{0, 0, 0, 0}));
}

TEST(SharedFields, BitGridBlobAndEntity) {
  // Width 3, height 3 and a byte count of 0. The byte count need not match the cells, and the grid
  // is written back as it was.
  Bytes grid{3, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
  auto g = read_all<BitGrid>(grid);
  EXPECT_EQ(g.w, 3u);
  EXPECT_TRUE(g.data.empty());
  EXPECT_EQ(to_bytes(g, STANDARD), grid);
  Bytes blob{5, 0, 0, 0, 1};
  Cur c(blob, "t");
  EXPECT_EQ(rd<Blob>(c).error().display(), "invalid data: t: count 5 at byte 0 is larger than the file");
  // The sprite is the fourth and fifth bytes, 4 and 5, read low byte first as 0x0504; kind is the
  // seventh, and the position starts after it.
  Bytes ent{1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 0, 10, 11};
  auto e = read_all<Entity>(ent);
  EXPECT_EQ(e.sprite, 0x0504);
  EXPECT_EQ(e.kind, 7);
  EXPECT_EQ(e.pos.x, 8);
  EXPECT_EQ(to_bytes(e, STANDARD), ent);
  EXPECT_EQ(debug(e.pos), "Pos { x: 8, y: 9, f_4: 10, f_5: 11 }");
  // Fixed has no count in front; its length of two is part of the type.
  Bytes fx{1, 0, 2, 0};
  auto f = read_all<Fixed<std::uint16_t, 2>>(fx);
  EXPECT_EQ(f[1], 2);
  EXPECT_EQ(to_bytes(f, STANDARD), fx);
}

TEST(SharedFields, GridBytesCopyOnWrite) {
  GridBytes a(Bytes{1, 2, 3});
  GridBytes b = a;
  // Copying shares the bytes. make_mut on b then has to give it bytes of its own, which leaves a
  // as the sole holder.
  EXPECT_EQ(a.holders(), 2);
  b.make_mut()[0] = 9;
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(a.holders(), 1);
  const std::uint8_t* before = a.bytes().data();
  // A sole holder hands over its storage instead of copying it, so the address stays the same.
  auto v = std::move(a).into_vec();
  EXPECT_EQ(v.data(), before);
  // Copies on other threads share safely.
  GridBytes shared(Bytes(64, 7));
  std::vector<std::thread> ts;
  for (int i = 0; i < 4; ++i)
    ts.emplace_back([shared]() mutable {
      // Each thread has its own handle to the same bytes, and each round makes a second one and
      // writes to it. The write must split off a copy, or the 7 checked after the joins would turn
      // into 1.
      for (int k = 0; k < 100; ++k) {
        GridBytes c = shared;
        c.make_mut()[0] = 1;
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(shared[0], 7);
}

}  // namespace
