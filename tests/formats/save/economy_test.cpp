/*
 * Builds economy chunks by hand, byte by byte in the order the parser takes them, then compares
 * the parsed fields and expects the writer to return the same bytes. The builders append to one
 * buffer, so the order of their calls is the file format, and a Layout settles the gang width and
 * whether names and phrases are present. The damage tests alter the counts or length of a good
 * chunk.
 */
#include "formats/save/economy.hpp"

#include <gtest/gtest.h>

#include "formats/save/chunk_bytes.hpp"
#include "formats/save/layout.hpp"

namespace {

using namespace formats::save::economy;
using formats::Error;
using formats::save::write_chunks::economy;
using tests::LeBytes;
using tests::Bytes;

struct Layout {
  bool save_layout;
  std::size_t width;  // the per-gang width
  // Any width other than 8 becomes 4 here, while the builders use width as it stands, so a case
  // must use 4 or 8.
  formats::save::Layout save() const {
    return formats::save::Layout::of(width == 8 ? 8 : 4, false, formats::save::format_for(save_layout));
  }
};

void phrases(LeBytes& b, bool save_layout) {
  // The empty second phrase still takes its place, so p3 must come back at index 2; without the
  // save layout nothing is written.
  if (save_layout)
    for (const char* p : {"p1", "", "p3", "p4", "p5"}) b.str8(p);
}

void business(LeBytes& b, const Layout& l, int i) {
  // The names differ in length, so the second record starts at the right byte only if the first
  // name was read in full.
  if (l.save_layout) b.str8(i == 0 ? "Bakery" : "Dock");
  b.u8(0xB0).u8(0xB1).u8(0xB2).u8(0xB3).u8(0xB4).u16(0x0505);
  for (int k = 0; k < 18; ++k) b.u8(static_cast<std::uint32_t>(0x70 + k));
  // The values are the fields' own offsets in a nameless record of width 4: 5 + 2 + 18 bytes come
  // before, which is 0x19. Adding i tells the records apart, so the second one's capacity is 0x1A.
  for (std::uint32_t v : {0x19u, 0x1Du, 0x21u, 0x25u, 0x29u, 0x2Du}) b.u32(v + static_cast<std::uint32_t>(i));
  for (std::size_t k = 0; k < 2 * l.width; ++k) b.u8(static_cast<std::uint32_t>(0x31 + k));
  for (std::size_t k = 0; k < 2 * l.width; ++k) b.u8(static_cast<std::uint32_t>(0x39 + k));
  b.bytes({0x41, 0x42, 0x43, 0x44, 0x45}).u16(0x4646).u16(0x4848);
  phrases(b, l.save_layout);
}

void illegal(LeBytes& b, const Layout& l, int i) {
  if (l.save_layout) b.str8("Still");
  b.fill(15, static_cast<std::uint8_t>(i));
  for (std::size_t k = 0; k < 4 * l.width; ++k) b.u8(static_cast<std::uint32_t>(0xF0 + k));
  b.u16(0x1F1F).u16(0x2121).bytes({0x23, 0x24, 0x25, 0x26, 0x27});
  phrases(b, l.save_layout);
}

// Two business types, tables of 2, 0 and 1 columns, a 2 x 3 profit table.
Bytes chunk(const Layout& l, std::uint32_t types = 2, std::uint32_t pa = 2, std::uint32_t pb = 3) {
  LeBytes b;
  b.u32(types);
  for (std::uint32_t k = 0; k < 16; ++k) b.u32(k);
  for (std::size_t k = 0; k < 4 * l.width; ++k) b.u8(static_cast<std::uint32_t>(k + 1));
  for (std::size_t k = 0; k < 4 * l.width; ++k) b.u8(static_cast<std::uint32_t>(k + 0x81));
  for (std::uint32_t i = 0; i < types && i < 2; ++i) business(b, l, static_cast<int>(i));
  b.u32(0xA0A0A0A0).u8(0xAB);
  b.u8(2);
  for (int r = 0; r < 16; ++r) b.u16(static_cast<std::uint32_t>(r)).u16(static_cast<std::uint32_t>(-r));
  // A table of no columns has no row bytes, yet it still parses to 16 empty rows.
  b.u8(0);
  b.u8(1);
  for (int r = 0; r < 16; ++r) b.u16(0x7FFF);
  b.str8("label").bytes({5, 4, 3, 2, 1});
  for (int i = 0; i < 15; ++i) illegal(b, l, i);
  b.u32(pa).u32(pb);
  // The product is 32-bit: 0x10000 x 0x10000 wraps to 0, so that chunk ends after its dimensions
  // instead of growing by 2^32 entries.
  for (std::uint32_t k = 0; k < pa * pb; ++k) b.u32(1000 + k);
  return b;
}

formats::Result<Economy> read(const Layout& l, const Bytes& b) { return parse(b, l.save()); }

Bytes write(const Layout& l, const Economy& e) { return economy(e, l.save()); }

TEST(Economy, ReadsAndWritesBackInEveryLayout) {
  for (Layout l : {Layout{true, 4}, Layout{false, 4}, Layout{true, 8}, Layout{false, 8}}) {
    SCOPED_TRACE(testing::Message() << l.save_layout << " " << l.width);
    Bytes b = chunk(l);
    auto e = read(l, b);
    ASSERT_TRUE(e) << e.error().display();
    ASSERT_EQ(e->businesses.size(), 2u);
    const Business& x = e->businesses[1];
    EXPECT_EQ(x.name.has_value(), l.save_layout);
    EXPECT_EQ(x.phrases.has_value(), l.save_layout);
    if (l.save_layout) {
      EXPECT_EQ(x.name->bytes, (Bytes{'D', 'o', 'c', 'k'}));
      EXPECT_EQ((*x.phrases)[2].bytes, (Bytes{'p', '3'}));
    }
    EXPECT_EQ(x.b_04, 0xB4);
    EXPECT_EQ(x.raw_07[4], 0x74);
    EXPECT_EQ(x.capacity, 0x1Au);
    EXPECT_EQ(x.v_2d, 0x2Eu);
    EXPECT_EQ(x.gangs_31[1], 0x32);
    EXPECT_EQ(x.gangs_31[2 * l.width - 1], 0x31 + 2 * l.width - 1);
    // Width 4 fills only the first 8 places, so the last one must read as zero.
    EXPECT_EQ(x.gangs_31[15], l.width == 8 ? 0x40 : 0);
    EXPECT_EQ(x.drift, 0x4848);
    // The 16 words count up from 0, so finding 15 at index 7 makes group_starts the last eight of
    // them.
    EXPECT_EQ(e->group_starts[7], 15u);
    EXPECT_EQ(e->gangs_54[0], 0x81);
    EXPECT_EQ(e->byte_a, 0xAB);
    ASSERT_EQ(e->table_a.rows.size(), 16u);
    EXPECT_EQ(e->table_a.rows[3], (std::vector<std::int16_t>{3, -3}));
    EXPECT_TRUE(e->table_b.rows[15].empty());
    EXPECT_EQ(e->table_c.rows[0], std::vector<std::int16_t>{0x7FFF});
    EXPECT_EQ(e->illegal[14].raw_00[0], 14);
    EXPECT_EQ(e->illegal[14].market_position, 0x2121);
    EXPECT_EQ(e->illegal[0].name.has_value(), l.save_layout);
    EXPECT_EQ(e->profit, (std::vector<std::uint32_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(write(l, *e), b);
  }
}

TEST(Economy, RecordSizes) {
  // Fixed parts: a business 58 + 4 x the gang width bytes, an illegal one 24 + 4 x the gang width.
  for (std::size_t w : {4u, 8u}) {
    LeBytes one, ill;
    business(one, {false, w}, 0);
    illegal(ill, {false, w}, 0);
    EXPECT_EQ(one.size(), 58 + 4 * w);
    EXPECT_EQ(ill.size(), 24 + 4 * w);
  }
  // No business types: word_a follows the gang tables, at 0x54 + 16 = 0x64.
  Bytes none = chunk({false, 4}, 0);
  auto e = read({false, 4}, none);
  ASSERT_TRUE(e) << e.error().display();
  EXPECT_TRUE(e->businesses.empty());
  EXPECT_EQ(none[0x64], 0xA0);
  // An empty profit table ends the chunk right after its dimensions.
  Bytes flat = chunk({false, 4}, 2, 0, 7);
  auto f = read({false, 4}, flat);
  ASSERT_TRUE(f) << f.error().display();
  EXPECT_TRUE(f->profit.empty());
  EXPECT_EQ(write({false, 4}, *f), flat);
}

TEST(Economy, DamagedChunks) {
  Layout l{false, 4};
  Bytes b = chunk(l);
  Bytes types = b;
  // The size is about a thousand, so two bytes hold it and the upper two stay zero. A count equal
  // to the chunk size passes the limit and fails later for want of bytes; one more is refused as
  // invalid.
  types[0] = static_cast<std::uint8_t>(b.size());
  types[1] = static_cast<std::uint8_t>(b.size() >> 8);
  EXPECT_EQ(read(l, types).error().kind, Error::Kind::Short);
  std::uint32_t over = static_cast<std::uint32_t>(b.size()) + 1;
  types[0] = static_cast<std::uint8_t>(over);
  types[1] = static_cast<std::uint8_t>(over >> 8);
  EXPECT_EQ(read(l, types).error().display(), "invalid data: save chunk 1: " + std::to_string(over) + " business types");
  // A 32-bit product would be 0 here and pass for an empty table, so the dimensions themselves
  // must be refused.
  EXPECT_EQ(read(l, chunk(l, 2, 0x10000, 0x10000)).error().display(),
            "invalid data: save chunk 1: profit table 65536x65536");
  Bytes longer = b;
  longer.push_back(0);
  EXPECT_EQ(read(l, longer).error().display(),
            "invalid data: save chunk 1: parsed " + std::to_string(b.size()) + " of " +
                std::to_string(longer.size()) + " bytes");
  Bytes shorter(b.begin(), b.end() - 1);
  EXPECT_EQ(read(l, shorter).error(), Error::short_read(b.size(), b.size() - 1, "save chunk 1"));
  EXPECT_EQ(read(l, Bytes{1, 2, 3}).error(), Error::short_read(4, 3, "save chunk 1"));
}

}  // namespace
