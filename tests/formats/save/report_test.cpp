/*
 * Builds report chunks by hand, parses them and checks the fields, the error texts and the bytes
 * written back. `chunk` lays out a whole chunk around `object`. `read` and `write` pass the same
 * local `Layout` on through `layout`, so that parser and writer agree on the width of positions,
 * the width of one object field and the length of the history. Most expectations compare the
 * written bytes with the input. The exceptions are inputs that the writer puts into a normal form,
 * such as a presence word of 7 or a cursor past the entries.
 */
#include "formats/save/report.hpp"

#include <gtest/gtest.h>

#include "formats/save/chunk_bytes.hpp"
#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::report;
using formats::save::write_chunks::last_week_report;
using tests::LeBytes;
using tests::Bytes;

// The three settings that change the bytes: `save_layout` adds 13 texts and widens one object
// field, `wide` makes positions two bytes long, and `gangs` sets the length of the history.
struct Layout {
  bool save_layout;
  bool wide;
  std::size_t gangs;
};

// A report object; v_0c is 4 bytes in the saved-game layout, else 2.
void object(LeBytes& b, bool save_layout, std::uint8_t seed) {
  // These fields take 1 + 1 + 4 x 2 + 1 + 1 = 12 bytes, which puts the field of varying width at
  // offset 0x0C. Everything after it moves by two bytes between the layouts.
  b.u8(seed).u8(2).u16(0x0302).u16(0x0504).u16(0x0706).u16(0x0908).u8(10).u8(11);
  if (save_layout) {
    b.u32(0x11223344);
  } else {
    b.u16(0x3344);
  }
  b.u8(0x10).u8(0x11).u8(0x12).u8(0x13);
  b.u32(2).u32(1).u32(1).u8(0x40);  // bitmap with one byte
  b.u32(0).u32(0).u32(0);           // empty bitmap
  b.u16(1).u16(2).u8(3).u8(4);      // rec_a
  b.u16(5).u16(6).u8(7).u8(8);      // rec_b
}

// A chunk with one entry of each payload shape. `flag` is the presence
// word of the kind-2 entry.
Bytes chunk(const Layout& l, std::uint32_t cursor, bool with_value, std::uint32_t flag = 1) {
  LeBytes b;
  if (l.save_layout)
    for (int i = 0; i < 13; ++i) b.str32(i == 4 ? "Fifth" : "");
  b.u32(9);  // entries
  b.u32(cursor);
  // The value is present or absent by the caller's choice, not by the cursor. A caller must
  // therefore pass a pair that the parser's cursor rule accepts, or all later fields shift by four
  // bytes.
  if (with_value) b.u32(0xCAFE);
  // kind 0: object, value, items, positions
  b.u32(0).u32(0xA0);
  object(b, l.save_layout, 1);
  b.u32(77).u32(1).bytes({1, 2, 3, 4, 5, 6, 7, 8}).pos(0x31, l.wide).pos(0x32, l.wide);
  // kind 2 with an object, kind 2 without
  b.u32(2).u32(0xA2).u32(flag);
  object(b, l.save_layout, 2);
  b.u32(78).pos(3, l.wide).pos(4, l.wide);
  b.u32(2).u32(0xA3).u32(0).u32(79).pos(5, l.wide).pos(6, l.wide);
  // kind 6 with its three texts
  b.u32(6).u32(0xA6).u8(8).u8(9).u32(0x0A).u8(0x0E).u32(0x0F).u32(0x13).u16(0x17);
  b.pos(7, l.wide).pos(8, l.wide).u32(1).str8("ab").str8("").str8("c");
  b.u32(9).u32(0xA9).u32(99);                                    // value
  b.u32(10).u32(0xAA);                                           // no payload
  b.u32(13).u32(0xAD).pos(9, l.wide).pos(10, l.wide).u8(0x5D);   // place, byte
  b.u32(15).u32(0xAF).u8(0x5F);                                  // byte
  // 0xFF fills a whole narrow position. It is expected back as 0xFF in both widths, so reading
  // does not widen it to 0xFFFF.
  b.u32(1).u32(0xB1).pos(0xFE, l.wide).pos(0xFF, l.wide);        // place
  b.u32(2).bytes({1, 1, 1, 1, 1, 1, 1, 1}).bytes({2, 2, 2, 2, 2, 2, 2, 2});  // items
  b.u32(0x7A).u32(0x7B);
  for (std::size_t i = 0; i < formats::save::width_for_gangs(l.gangs) * 192; ++i)
    b.u8(static_cast<std::uint32_t>(i));
  return b;
}

formats::save::Layout layout(const Layout& l) {
  return formats::save::Layout::of(l.gangs, l.wide, formats::save::format_for(l.save_layout));
}

formats::Result<LastWeekReport> read(const Layout& l, const Bytes& b) { return parse(b, layout(l)); }

Bytes write(const Layout& l, const LastWeekReport& r) { return last_week_report(r, layout(l)); }

TEST(LastWeekReport, ReadsEveryPayloadAndWritesBack) {
  for (Layout l : {Layout{true, false, 4}, Layout{false, false, 4}, Layout{true, true, 8}, Layout{false, true, 6}}) {
    SCOPED_TRACE(testing::Message() << l.save_layout << l.wide << l.gangs);
    Bytes b = chunk(l, 3, true);
    auto r = read(l, b);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->texts.has_value(), l.save_layout);
    if (l.save_layout) {
      EXPECT_EQ((*r->texts)[4].v, (Bytes{'F', 'i', 'f', 't', 'h'}));
    }
    ASSERT_EQ(r->entries.size(), 9u);
    EXPECT_EQ(r->cursor, 3u);
    EXPECT_EQ(r->cursor_value, 0xCAFEu);

    const auto& e0 = std::get<WithObject>(r->entries[0].data);
    EXPECT_EQ(r->entries[0].v_04, 0xA0u);
    EXPECT_EQ(e0.object.value.v, l.save_layout ? 0x11223344u : 0x3344u);
    EXPECT_EQ(e0.object.bitmaps[0].data, Bytes{0x40});
    // `rec_b` comes after both bitmaps, so these four values fit only if the varying field, the
    // filled bitmap and the empty one were all read at their right lengths.
    EXPECT_EQ(e0.object.rec_b, (Rec6{5, 6, 7, 8}));
    EXPECT_EQ(e0.value, 77u);
    ASSERT_EQ(e0.items.size(), 1u);
    EXPECT_EQ(e0.pos_b.v, 0x32);
    EXPECT_TRUE(std::get<MaybeObject>(r->entries[1].data).object);
    EXPECT_FALSE(std::get<MaybeObject>(r->entries[2].data).object);
    const auto& d = std::get<Detail>(r->entries[3].data);
    EXPECT_EQ(d.part_e_member, 0x17);
    ASSERT_TRUE(d.texts);
    EXPECT_EQ((*d.texts)[0].bytes, (Bytes{'a', 'b'}));
    EXPECT_EQ(std::get<Value>(r->entries[4].data).value, 99u);
    EXPECT_TRUE(std::holds_alternative<Plain>(r->entries[5].data));
    EXPECT_EQ(std::get<PlaceByte>(r->entries[6].data).byte, 0x5D);
    EXPECT_EQ(std::get<Byte>(r->entries[7].data).byte, 0x5F);
    EXPECT_EQ(std::get<Place>(r->entries[8].data).pos_b.v, 0xFF);
    EXPECT_EQ(r->entries[8].kind, 1u);
    EXPECT_EQ(r->items.size(), 2u);
    EXPECT_EQ(r->tail_b, 0x7Bu);
    EXPECT_EQ(r->gang_history.size(), formats::save::width_for_gangs(l.gangs) * 192);
    EXPECT_EQ(write(l, *r), b);
  }
}

TEST(LastWeekReport, PresenceFlagAndFirstDifference) {
  Layout l{true, false, 4};
  auto r = read(l, chunk(l, 3, true, 7));
  ASSERT_TRUE(r) << r.error().display();
  // Any presence word other than 0 means that an object follows, and the number itself is not
  // kept: 7 is read as present and written as 1.
  EXPECT_EQ(write(l, *r), chunk(l, 3, true, 1));

  LastWeekReport other = *r;
  EXPECT_EQ(formats::save::objects::first_difference(*r, other), std::nullopt);
  std::get<Detail>(other.entries[3].data).part_e_member = 1;
  // The path names the field by its offset, w_17, and not by its member name. Once the two entries
  // hold different payload types there is no common field to name, so the path below stops at
  // `data`.
  EXPECT_EQ(formats::save::objects::first_difference(*r, other), "entries[3].data.w_17");
  other.entries[3].data = Plain{};
  EXPECT_EQ(formats::save::objects::first_difference(*r, other), "entries[3].data");
}

TEST(LastWeekReport, CursorRule) {
  struct Case {
    bool save_layout;
    std::uint32_t cursor;
    bool value;
    bool rewritten;  // written back as the entry count alone
  };
  // With 9 entries the cases follow two rules. In the saved-game layout a value follows a cursor
  // that is below the count as a signed number: 8 has one, 0x80000000 is negative and has one, 9
  // and 12 have none. In the other layout a value follows a cursor that differs from the count, so
  // 12 has one. In both, 12 lies past the entries and is written back as 9 without a value.
  for (Case c : {Case{true, 9, false, false}, Case{true, 8, true, false}, Case{true, 0x80000000u, true, false},
                 Case{true, 12, false, true}, Case{false, 9, false, false}, Case{false, 8, true, false},
                 Case{false, 12, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.save_layout << " " << c.cursor);
    Layout l{c.save_layout, false, 4};
    Bytes b = chunk(l, c.cursor, c.value);
    auto r = read(l, b);
    ASSERT_TRUE(r) << r.error().display();
    EXPECT_EQ(r->cursor, c.cursor);
    EXPECT_EQ(r->cursor_value.has_value(), c.value);
    Bytes expect = c.rewritten ? chunk(l, 9, false) : b;
    EXPECT_EQ(write(l, *r), expect);
  }
}

TEST(LastWeekReport, NoEntriesNoCursor) {
  Layout l{false, false, 4};
  // With no entries the cursor word is left out as well: the second 0 is the item count, and 1 and
  // 2 are the tail words. A parser that expected a cursor would take 1 for the item count.
  Bytes b = LeBytes().u32(0).u32(0).u32(1).u32(2).fill(768, 0x55);
  auto r = read(l, b);
  ASSERT_TRUE(r) << r.error().display();
  EXPECT_FALSE(r->cursor);
  EXPECT_EQ(r->tail_a, 1u);
  EXPECT_EQ(write(l, *r), b);
}

TEST(LastWeekReport, DamagedChunks) {
  Layout l{false, false, 4};
  // One entry with cursor 1, which equals the count, so no value follows and the kind is the next
  // word.
  auto with_kind = [](std::uint32_t kind) { return LeBytes().u32(1).u32(1).u32(kind).u32(0).fill(16 + 768).get(); };
  EXPECT_EQ(read(l, with_kind(5)).error().display(), "invalid data: save chunk 18: report entry kind 5");
  EXPECT_EQ(read(l, with_kind(22)).error().display(), "invalid data: save chunk 18: report entry kind 22");
  EXPECT_EQ(read(l, LeBytes().u32(1000).fill(20)).error().display(),
            "invalid data: save chunk 18: count 1000 at byte 0 is larger than the file");
  // Four words and a history of 768 bytes make 784. One byte more is reported as unparsed, one
  // byte less as a short read.
  Bytes trailing = LeBytes().u32(0).u32(0).u32(0).u32(0).fill(769);
  EXPECT_EQ(read(l, trailing).error().display(), "invalid data: save chunk 18: parsed 784 of 785 bytes");
  Bytes shorter = LeBytes().u32(0).u32(0).u32(0).u32(0).fill(767);
  EXPECT_EQ(read(l, shorter).error(), formats::Error::short_read(784, 783, "save chunk 18"));
  // The byte count of a bitmap inside an object gets the count check.
  LeBytes obj;
  // Kind 4 starts with an object too. Its 18 zero bytes cover the fields up to the bitmap (12 + 2
  // + 4) and end at byte 34. Two words of the bitmap follow, so its byte count of 500 stands at
  // byte 42.
  obj.u32(1).u32(1).u32(4).u32(0).fill(18).u32(0).u32(0).u32(500).fill(100);
  EXPECT_EQ(read(l, obj).error().display(),
            "invalid data: save chunk 18: count 500 at byte 42 is larger than the file");
}

TEST(LastWeekReport, HistoryFitsTheSlotCount) {
  Bytes four(4 * 192);
  // Values run from 1 to 250, so a copied byte cannot be mistaken for the zero filling.
  for (std::size_t i = 0; i < four.size(); ++i) four[i] = static_cast<std::uint8_t>(1 + i % 250);
  Bytes eight = block_20_for(four, 8);
  ASSERT_EQ(eight.size(), 1536u);
  // The history is eight rows, and a wider layout lengthens each row from 96 to 192 bytes. Byte 96
  // of the narrow block, the start of row 1, thus moves to byte 192; lengthening the block at its
  // end would put it in the wrong row.
  for (std::size_t k = 0; k < 8; ++k)
    for (std::size_t i = 0; i < 192; ++i)
      EXPECT_EQ(eight[k * 192 + i], i < 96 ? four[k * 96 + i] : 0) << k << " " << i;
  EXPECT_EQ(block_20_for(eight, 4), four);
  EXPECT_EQ(block_20_for(four, 4), four);
  EXPECT_EQ(block_20_for({}, 4), Bytes(768, 0));

  // The writer fits a history left at the other width.
  Layout l{false, false, 8};
  auto r = read({false, false, 4}, LeBytes().u32(0).u32(0).u32(0).u32(0).bytes(four));
  ASSERT_TRUE(r);
  EXPECT_EQ(write(l, *r), LeBytes().u32(0).u32(0).u32(0).u32(0).bytes(eight).get());
}

}  // namespace
