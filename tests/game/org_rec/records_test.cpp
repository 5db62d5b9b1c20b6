/*
 * Checks how the layout records are read from the executable's bytes. Small images with one data
 * section are filled by put(), and the tests climb from single records to pairs, groups and
 * strings, and then to the two lookup tables, ByPlace and pos_table. An 800 record and its 640
 * twin lie 19696 bytes apart, so reading a pair needs both places mapped; otherwise the result is
 * empty.
 */
#include "game/org_rec/records.hpp"

#include <gtest/gtest.h>

#include "game/org_art/org_art.hpp"
#include "game/org_rec/by_place.hpp"
#include "support/org_exe.hpp"

namespace game::org_rec {
namespace {

// One section from 0x7A5000 to 0x7B0000 holding both layout blocks,
// zero-filled, with the section's raw data ending at `raw_end`.
synth::PeImage blocks(std::uint32_t raw_end = 0x7B0000) {
  // 0x3A5000 is relative to the image base 0x400000; a smaller raw_end leaves the addresses from
  // there on without bytes.
  return synth::PeImage::make(0x10000, {{".data", 0x3A5000, raw_end - 0x7A5000, 0x2000}});
}

// ASSERT_TRUE leaves just this helper, which must return void for it; the calling test is marked
// failed but runs on.
void put(synth::PeImage& img, std::uint32_t va, std::vector<std::uint8_t> b) { ASSERT_TRUE(img.put(va, b)); }
std::vector<std::uint8_t> le(std::initializer_list<int> halves) {
  std::vector<std::uint8_t> out;
  for (int v : halves) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> 8));
  }
  return out;
}

TEST(Parse, MinimumLengthsAndOptionalTails) {
  const std::vector<std::uint8_t> b = {0xFE, 0xFF, 0x05, 0x00, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  const Bytes all(b);
  EXPECT_EQ(SprRec::parse(all.first(6)), (SprRec{-2, 5, 3, 4}));
  EXPECT_FALSE(SprRec::parse(all.first(5)));
  EXPECT_EQ(BtnRec::parse(all.first(8)), (BtnRec{-2, 5, 3, {4, 5, 6}, 0, 0, 0}));
  // Twelve bytes reach as far as help; tip would need 14 and stays 0.
  EXPECT_EQ(BtnRec::parse(all.first(12)), (BtnRec{-2, 5, 3, {4, 5, 6}, 0x0807, 0x0A09, 0}));
  EXPECT_FALSE(BtnRec::parse(all.first(7)));
  EXPECT_EQ(TextRec::parse(all.first(14)), (TextRec{-2, 5, 0x0403, 0x0605, 7, {8, 9, 10}, 11, 12, 0, 0}));
  // Tip is in bytes 18 and 19 and help in 16 and 17, so a whole text record takes twenty bytes.
  EXPECT_EQ(TextRec::parse(all)->tip, 0x1211);
  EXPECT_EQ(TextRec::parse(all)->help, 0x100F);
  EXPECT_FALSE(TextRec::parse(all.first(13)));
  EXPECT_EQ(xy(all.first(4)), (Xy{-2, 5}));
  EXPECT_FALSE(xy(all.first(3)));
  EXPECT_EQ(BtnRec{}.sprite_for(7), 0);
  EXPECT_EQ((BtnRec{0, 0, 0, {4, 5, 6}}.sprite_for(7)), 6);
  EXPECT_EQ((BtnRec{0, 0, 0, {4, 5, 6}}.sprite_for(1)), 5);
}

// Rounding up lets scale_down give the value back: 1 goes to 2 and returns to 1, while rounding
// down would give 1 and then 0.
TEST(Virt640, CeilingOfFiveFourths) {
  EXPECT_EQ(virt_640(0), 0);
  EXPECT_EQ(virt_640(1), 2);
  EXPECT_EQ(virt_640(4), 5);
  EXPECT_EQ(virt_640(-1), -1);
  for (int v = -50; v < 700; ++v) EXPECT_EQ(gfx::scale_down(virt_640(v)), v);
  gfx::Frame f(640, 480);
  Pair<TextRec> t{{10, 20}, {0, 0}};
  Pair<SprRec> s{{10, 20}, {8, 16}};
  EXPECT_EQ(t.at(f, 100, 200), (std::array<std::int32_t, 2>{110, 220}));
  f.scaled640 = true;
  // In 640 mode text is lifted by 12 before the shift, which makes three units, and a picture is
  // not; neither adds the origin.
  EXPECT_EQ(t.at(f, 100, 200), (std::array<std::int32_t, 2>{0, -3}));  // (5 * 0 - 12) >> 2
  EXPECT_EQ(s.at(f, 100, 200), (std::array<std::int32_t, 2>{10, 20}));
}

TEST(ReadPair, BothRecordsNeedTwentyBytesOfOneSection) {
  auto img = blocks(0x7AE000);
  put(img, 0x7AB000, le({1, 2, 0x0403}));
  put(img, 0x7AB000 - 19696, le({5, 6, 0x0807}));
  auto p = read<SprRec>(img.bytes, 0x7AB000, 0, SprRec::parse);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->r800, (SprRec{1, 2, 3, 4}));
  EXPECT_EQ(p->r640, (SprRec{5, 6, 7, 8}));
  EXPECT_EQ(read<Xy>(img.bytes, 0x7AB000, 0, xy), (Pair<Xy>{{1, 2}, {5, 6}}));
  // Four bytes would do for a position, but the window is twenty.
  EXPECT_TRUE(read<Xy>(img.bytes, 0x7AE000 - 20, 0, xy));
  EXPECT_FALSE(read<Xy>(img.bytes, 0x7AE000 - 19, 0, xy));
  // The 800 record maps, its twin lies below every section.
  EXPECT_FALSE(read<Xy>(img.bytes, 0x7A5000 + 19000, 0, xy));
  // This is the lowest address whose twin still lies in the section: the twin starts on its first
  // byte.
  EXPECT_TRUE(read<Xy>(img.bytes, 0x7A5000 + 19696, 0, xy));
  // base + offset wraps in 32 bits.
  EXPECT_TRUE(read<Xy>(img.bytes, 0xFFFFFFFF, 0x7AB001, xy));
}

TEST(CoordList, UnsignedOffsetsFromTheTable) {
  auto img = blocks();
  // Row 3 names two lists, one of x and one of y values; their 640 twins lie 19696 bytes lower.
  put(img, COORD_TABLE[3][0], le({1, 0xFFFF, 3}));
  put(img, COORD_TABLE[3][1], le({4, 5, 6}));
  put(img, COORD_TABLE[3][0] - 19696, le({7}));
  put(img, COORD_TABLE[3][1] - 19696, le({8}));
  // 0xFFFF is read as 65535 and not as -1, unlike the signed x and y of a record.
  EXPECT_EQ(coord_list(img.bytes, 3, 2, false), (std::vector<Xy>{{1, 4}, {65535, 5}}));
  EXPECT_EQ(coord_list(img.bytes, 3, 1, true), (std::vector<Xy>{{7, 8}}));
  EXPECT_EQ(coord_list(img.bytes, 3, 0, false), std::vector<Xy>{});
  EXPECT_FALSE(coord_list(img.bytes, 11, 1, false));
  auto cut = blocks(COORD_TABLE[0][0]);  // the table lies outside the section
  EXPECT_FALSE(coord_list(cut.bytes, 0, 0, false));
}

TEST(GroupLoad, HeadsWithTheirOwnLists) {
  auto img = blocks();
  const std::uint32_t at = 0x7AB100;
  // x, y, list 2, file 4, bg 5, first1 6, first2 7, count 3, w10, help 9, tip 10
  put(img, at, {10, 0, 20, 0, 2, 4, 5, 6, 7, 3, 1, 0, 9, 0, 10, 0});
  put(img, at - 19696, {8, 0, 16, 0, 2, 4, 5, 6, 7, 1, 1, 0, 9, 0, 10, 0});
  put(img, COORD_TABLE[2][0], le({1, 2, 3}));
  put(img, COORD_TABLE[2][1], le({4, 5, 6}));
  put(img, COORD_TABLE[2][0] - 19696, le({9}));
  auto g = Group::load(img.bytes, at, 0);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->h800, (GroupHead{10, 20, 2, 4, 5, 6, 7, 3, 1, 9, 10}));
  EXPECT_EQ(g->l800, (std::vector<Xy>{{1, 4}, {2, 5}, {3, 6}}));
  // The twin has one member; its y was not written and reads 0 from the zero-filled section.
  EXPECT_EQ(g->l640, (std::vector<Xy>{{9, 0}}));
  // Byte 4 is the list number. COORD_TABLE has no row 11, so the whole group is refused although
  // its 800 half is intact.
  put(img, at - 19696 + 4, {11});  // the twin's list row 11
  EXPECT_FALSE(Group::load(img.bytes, at, 0));
}

TEST(RecString, FortyMappedBytesWithANul) {
  auto img = blocks();
  auto ptr = [](std::uint32_t v) { return std::vector<std::uint8_t>{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}; };
  // The pointer to the text is at offset 20 of the record, hence the - 20 in the calls below.
  put(img, 0x7AB020, ptr(0x7AC000));
  put(img, 0x7AB040, ptr(0x7AC100));
  put(img, 0x7AB060, ptr(0x7AFFF0));  // only 16 bytes left in the section
  put(img, 0x7AB080, ptr(0x7AC200));
  // 39 letters and the NUL just fill the forty bytes; 40 letters leave no NUL among them.
  std::vector<std::uint8_t> t39(39, 'a'), t40(40, 'b');
  t39.push_back(0);
  put(img, 0x7AC000, t39);
  put(img, 0x7AC100, t40);
  // The text has its NUL, but its forty bytes are not all mapped, so it is refused.
  put(img, 0x7AFFF0, {'o', 'k', 0});
  put(img, 0x7AC200, {'c', 'a', 'f', 0xC3, 0xA9, 0xFF, 0});
  EXPECT_EQ(rec_string(img.bytes, 0x7AB020 - 20), std::string(39, 'a'));
  EXPECT_FALSE(rec_string(img.bytes, 0x7AB040 - 20));
  EXPECT_FALSE(rec_string(img.bytes, 0x7AB060 - 20));
  // The stray 0xFF becomes U+FFFD, three bytes in UTF-8, and the valid pair before it is kept.
  EXPECT_EQ(rec_string(img.bytes, 0x7AB080 - 20), "caf\xC3\xA9\xEF\xBF\xBD");
}

TEST(ByPlace, LowestOffsetWinsAndOnlyPlausiblePositions) {
  auto img = blocks();
  const std::uint32_t base = org_art::LAYOUT_800;
  // Two buttons with the same key; the lower one is answered.
  for (auto [k, tip] : {std::pair{0x300u, 7}, {0x100u, 5}}) {
    // The higher offset is written first, so tip 5 in the answer comes from the offset and not
    // from the order of writing.
    put(img, base + k, {0x64, 0, 0x32, 0, 3, 9, 10, 11, 0, 0, 0, 0, static_cast<std::uint8_t>(tip), 0});
    put(img, base + k - 19696, {0x50, 0, 0x28, 0, 3, 9, 10, 11, 0, 0, 0, 0, static_cast<std::uint8_t>(tip), 0});
  }
  put(img, base + 0x500, {0x20, 0x03, 0x10, 0, 3, 4, 5});  // x = 800
  put(img, base + 0x520, {0x1F, 0x03, 0x57, 0x02, 3, 4, 5});  // (799, 599)
  auto p = ByPlace::build(std::make_shared<const base::ByteBuf>(base::to_byte_buf(img.bytes)));
  ASSERT_TRUE(p);
  auto b = p->btn(3, 9, 100, 50);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->r800.tip, 5);
  EXPECT_EQ(b->r640.x, 0x50);
  EXPECT_FALSE(p->btn(3, 4, 800, 16));
  EXPECT_TRUE(p->btn(3, 4, 799, 599));
  // The button's bytes also read as a group head: after x and y come list 3, file 9 and background
  // 10.
  EXPECT_EQ(p->groups.at(PlaceKey{9, 10, 100, 50}), base + 0x100);
  EXPECT_EQ(p->groups.at(PlaceKey{4, 5, 799, 599}), base + 0x520);
  // Every even offset counts: a zero position with zero bytes is a key too.
  EXPECT_TRUE(p->groups.count(PlaceKey{0, 0, 0, 0}));
  // An image that ends inside the layout blocks gives no table at all, not a partial one.
  EXPECT_FALSE(ByPlace::build(std::make_shared<const base::ByteBuf>(base::to_byte_buf(blocks(0x7AF000).bytes))));
  EXPECT_FALSE(ByPlace::build(nullptr));
}

TEST(PosTable, BothTablesAtTheSameOffset) {
  auto img = blocks();
  auto both = [&](std::uint32_t k, std::vector<std::uint8_t> b800, std::vector<std::uint8_t> b640) {
    put(img, org_art::LAYOUT_800 + k, std::move(b800));
    put(img, org_art::LAYOUT_640 + k, std::move(b640));
  };
  // A place is tried in two readings: (a) has sheet and index in bytes 4 and 5, (b) in bytes 5 and
  // 6. Here (a) gives sheet 5, index 6 with the 640 position (639, 479), and (b) fails because 7
  // and 9 differ.
  both(0x10, {0x1F, 0x03, 0x57, 0x02, 5, 6, 7}, {0x7F, 0x02, 0xDF, 0x01, 5, 6, 9});  // (799,599) -> (639,479)
  both(0x30, {0x20, 0x03, 0x10, 0x00, 5, 6, 7}, {0x10, 0x00, 0x10, 0x00, 5, 6, 7});  // x800 = 800
  both(0x50, {0x10, 0x00, 0x10, 0x00, 5, 6, 7}, {0x10, 0x00, 0xE0, 0x01, 5, 6, 7});  // y640 = 480
  both(0x70, {0x11, 0x00, 0x12, 0x00, 40, 6, 7}, {0x13, 0x00, 0x14, 0x00, 40, 6, 7});  // sheet 40: reading (b)
  // The key equals the one at 0x10, and the first entry stays: the answer is (639, 479) and not
  // (1, 2).
  both(0x90, {0x1F, 0x03, 0x57, 0x02, 5, 6, 8}, {0x01, 0x00, 0x02, 0x00, 5, 6, 9});  // a later duplicate key
  auto t = org_art::pos_table(img.bytes);
  ASSERT_TRUE(t);
  auto at = [&](std::uint8_t s, std::uint16_t i, std::int32_t x, std::int32_t y) -> std::optional<std::array<std::int32_t, 2>> {
    auto it = t->find({s, i, x, y});
    if (it == t->end()) return std::nullopt;
    return it->second;
  };
  EXPECT_EQ(at(5, 6, 799, 599), (std::array<std::int32_t, 2>{639, 479}));
  EXPECT_FALSE(at(6, 7, 799, 599));  // reading (b): index bytes differ (7 and 9)
  EXPECT_FALSE(at(5, 6, 800, 16));
  EXPECT_FALSE(at(5, 6, 16, 16));
  EXPECT_FALSE(at(40, 6, 17, 18));
  EXPECT_EQ(at(6, 7, 17, 18), (std::array<std::int32_t, 2>{19, 20}));
  EXPECT_FALSE(org_art::pos_table(blocks(0x7AF000).bytes));
}

}  // namespace
}  // namespace game::org_rec
