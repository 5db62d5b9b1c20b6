#include "formats/save/names_used.hpp"

#include <gtest/gtest.h>

#include "formats/save/chunk_bytes.hpp"

namespace {

using namespace formats::save::names_used;
using tests::LeBytes;
using tests::Bytes;

// Fifteen slots of two bitmaps; the bitmap of slot 3, second, is 4 x 4 cells
// over one byte only (fewer than the cells need); then the 40-byte tail.
Bytes chunk() {
  LeBytes b;
  for (int slot = 0; slot < 15; ++slot)
    for (int k = 0; k < 2; ++k) {
      if (slot == 3 && k == 1) {
        b.u32(4).u32(4).u32(1).u8(0xA0);
      } else {
        b.u32(0).u32(0).u32(0);
      }
    }
  for (int i = 0; i < 40; ++i) b.u8(static_cast<std::uint32_t>(i + 1));
  return b;
}

TEST(NamesUsed, ReadsAndWritesBack) {
  Bytes empty = LeBytes().fill(30 * 12).fill(40, 7);
  ASSERT_EQ(empty.size(), 400u);
  auto e = parse(empty);
  ASSERT_TRUE(e) << e.error().display();
  EXPECT_EQ(e->tail[39], 7);
  EXPECT_EQ(formats::save::write_chunks::names_used(*e), empty);

  Bytes b = chunk();
  auto n = parse(b);
  ASSERT_TRUE(n) << n.error().display();
  const PairBitmap& bm = n->slots[3][1];
  EXPECT_EQ(bm.w, 4u);
  EXPECT_EQ(bm.h, 4u);
  EXPECT_EQ(bm.data, Bytes{0xA0});
  EXPECT_EQ(n->slots[3][0], PairBitmap{});
  EXPECT_EQ(n->tail[0], 1);
  EXPECT_EQ(n->tail[39], 40);
  EXPECT_EQ(formats::save::write_chunks::names_used(*n), b);
  formats::save::objects::Out appended;
  appended.bytes = {0xEE};
  formats::save::write_chunks::names_used(appended, *n);
  EXPECT_EQ(appended.bytes.size(), b.size() + 1);
}

TEST(NamesUsed, DamagedChunks) {
  Bytes b = chunk();
  Bytes longer = b;
  longer.push_back(0);
  EXPECT_EQ(parse(longer).error().display(), "invalid data: save chunk 4: parsed 401 of 402 bytes");
  Bytes shorter(b.begin(), b.end() - 1);
  EXPECT_EQ(parse(shorter).error(), formats::Error::short_read(401, 400, "save chunk 4"));
  // A byte count past the end is a short read, not a count error.
  Bytes big = b;
  big[8] = 0xFF;
  big[9] = 0xFF;
  EXPECT_EQ(parse(big).error(), formats::Error::short_read(12 + 0xFFFF, 401, "save chunk 4"));
}

TEST(NamesUsed, CellBits) {
  PairBitmap bm{3, 2, {0x00, 0x00}};
  bm.mark(0, 0);
  EXPECT_EQ(bm.data[0], 0x80);
  bm.mark(1, 0);
  EXPECT_EQ(bm.data[0], 0xC0);
  bm.mark(0, 1);  // bit number w = 3
  EXPECT_EQ(bm.data[0], 0xD0);
  bm.mark(2, 1);  // bit 5
  EXPECT_EQ(bm.data[0], 0xD4);
  EXPECT_TRUE(bm.taken(0, 1));
  EXPECT_FALSE(bm.taken(1, 1));
  // Outside the grid or past the bytes nothing is read or changed.
  bm.mark(3, 0);
  bm.mark(0, 2);
  EXPECT_EQ(bm.data, (Bytes{0xD4, 0x00}));
  PairBitmap thin{8, 8, {0xFF}};
  EXPECT_TRUE(thin.taken(7, 0));
  EXPECT_FALSE(thin.taken(0, 1));
}

}  // namespace
