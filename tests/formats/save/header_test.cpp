/*
 * Feeds hand-built version and settings chunks to the parsers, checks the fields, and writes the
 * results back to compare bytes. Both kinds of chunk must be used up exactly, so the error cases
 * cover bytes that run out, counts too large for the chunk and bytes left over. Many compare the
 * full error text, so a changed message or offset fails the test.
 */
#include "formats/save/header.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "formats/cur.hpp"

namespace {

using formats::Error;
using namespace formats::save::header;
namespace write_chunks = formats::save::write_chunks;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

// The count n is given apart from raw so that a test can make the two disagree.
Bytes chunk24(const Bytes& raw, std::uint32_t n) {
  Bytes b;
  put32(b, n);
  b.insert(b.end(), raw.begin(), raw.end());
  return b;
}

TEST(SaveVersion, ReadsTextAndKeepsRawBytes) {
  Bytes raw{'V', '1', '.', '0', 'b', '1', 0, 0};
  Bytes chunk = chunk24(raw, 8);
  auto v = parse_version(chunk);
  ASSERT_TRUE(v) << v.error().display();
  // The text stops at the first zero, so 8 stored bytes give 6 characters, while raw keeps all 8.
  EXPECT_EQ(v->text, "V1.0b1");
  EXPECT_EQ(v->raw, raw);
  EXPECT_EQ(Layout::from_version(v->text), Layout::Scenario);
  EXPECT_EQ(write_chunks::version(*v), chunk);

  // Bytes after the zero are kept; invalid UTF-8 becomes U+FFFD.
  Bytes odd{'V', 0xFF, '2', 0, 'x', 'y'};
  auto o = parse_version(chunk24(odd, 6));
  ASSERT_TRUE(o);
  // The literal is split because the hex escape would otherwise take the 2 as a further digit.
  EXPECT_EQ(o->text, "V\xEF\xBF\xBD" "2");
  EXPECT_EQ(write_chunks::version(*o), chunk24(odd, 6));
  EXPECT_EQ(parse_version(chunk24({}, 0))->text, "");
}

TEST(SaveVersion, Layout) {
  struct Case {
    const char* text;
    Layout layout;
  };
  // A suffix after b1 still gives Scenario, while the shorter V1.0b and a lower-case v give Save.
  const Case cases[] = {
      {"V1.0b1", Layout::Scenario},
      {"V1.0b1r2", Layout::Scenario},
      {"V1.0b", Layout::Save},
      {"", Layout::Save},
      {"V1.0b2r291098-01(E)", Layout::Save},
      {"v1.0b1", Layout::Save},
  };
  for (const Case& c : cases) EXPECT_EQ(Layout::from_version(c.text), c.layout) << c.text;
}

TEST(SaveVersion, Errors) {
  EXPECT_EQ(parse_version(Bytes{8, 0, 0}).error(), Error::short_read(4, 3, "save chunk 24"));
  EXPECT_EQ(parse_version(chunk24({'a', 'b'}, 3)).error().display(),
            "invalid data: save chunk 24: count 3 at byte 0 is larger than the file");
  // One byte more than 4 + n.
  EXPECT_EQ(parse_version(chunk24({'a', 'b', 'c'}, 2)).error().display(),
            "invalid data: save chunk 24: parsed 6 of 7 bytes");
}

Bytes ten_values() {
  Bytes b;
  // Value 3 is 0x03030303 + 0x10 = 0x03030313; the differing low byte exposes a wrong byte order.
  for (std::uint32_t i = 0; i < 10; ++i) put32(b, 0x01010101u * i + 0x10);
  return b;
}

TEST(SaveSettings, ReadsValuesAndBlocks) {
  Bytes chunk = ten_values();
  chunk.insert(chunk.end(), {0, 0});
  ASSERT_EQ(chunk.size(), 42u);
  auto s = parse_settings(chunk);
  ASSERT_TRUE(s) << s.error().display();
  EXPECT_EQ(s->objective, 0x10u);
  EXPECT_EQ(s->power_goal, 0x03030313u);
  EXPECT_EQ(s->setup_extra, 0x09090919u);
  EXPECT_EQ(s->blob_a, std::nullopt);
  EXPECT_EQ(s->blob_b, std::nullopt);
  EXPECT_EQ(write_chunks::settings(*s), chunk);

  // Block A present with presence byte 7 and length 0; block B with bytes.
  Bytes with = ten_values();
  with.insert(with.end(), {7, 0, 0, 0, 0, 1, 3, 0, 0, 0, 'x', 'y', 'z'});
  auto w = parse_settings(with);
  ASSERT_TRUE(w) << w.error().display();
  // A present block of length 0 is an empty vector, distinct from the nullopt of an absent one.
  EXPECT_EQ(w->blob_a, Bytes{});
  EXPECT_EQ(w->blob_b, (Bytes{'x', 'y', 'z'}));
  Bytes back = with;
  // The presence byte 7 is not kept, so the writer puts 1 at byte 40, the first after the ten
  // values.
  back[40] = 1;
  EXPECT_EQ(write_chunks::settings(*w), back);
  EXPECT_EQ(parse_settings(back), w);
}

TEST(SaveSettings, Errors) {
  Bytes values = ten_values();
  Bytes cut(values.begin(), values.begin() + 39);
  EXPECT_EQ(parse_settings(cut).error(), Error::short_read(40, 39, "save chunk 25"));
  Bytes tiny{1, 2, 3, 4, 5};
  EXPECT_EQ(parse_settings(tiny).error(), Error::short_read(8, 5, "save chunk 25"));

  auto with = [&](Bytes tail) {
    Bytes b = values;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  struct Case {
    Bytes chunk;
    const char* text;
  };
  // Offsets count from the chunk start, and the tail begins at byte 40. For {1, 2, 0} the presence
  // byte ends at 41 and the length needs 4 more, hence 45, with only 43 there.
  const Case cases[] = {
      {with({}), "save chunk 25: need 41 bytes, have 40"},
      {with({0}), "save chunk 25: need 42 bytes, have 41"},
      {with({1, 2, 0}), "save chunk 25: need 45 bytes, have 43"},
      {with({0, 1, 0, 0}), "save chunk 25: need 46 bytes, have 44"},
      {with({1, 3, 0, 0, 0, 'a', 'b'}), "invalid data: save chunk 25: count 3 at byte 41 is larger than the file"},
      {with({0, 1, 2, 0, 0, 0, 'a'}), "invalid data: save chunk 25: count 2 at byte 42 is larger than the file"},
      {with({0, 0, 9}), "invalid data: save chunk 25: parsed 42 of 43 bytes"},
      {with({1, 0, 0, 0, 0, 0, 5, 5}), "invalid data: save chunk 25: parsed 46 of 48 bytes"},
  };
  for (const Case& c : cases) {
    auto r = parse_settings(c.chunk);
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().display(), c.text);
  }
}

TEST(SaveSettings, OptionalBlobLeavesCursorAfterBlock) {
  Bytes b{1, 2, 0, 0, 0, 0xAA, 0xBB, 0x00, 0x44};
  formats::cur::Cur c(b, "t");
  EXPECT_EQ(*optional_blob(c), (Bytes{0xAA, 0xBB}));
  // One presence byte, four length bytes and two of data make 7; the absent block then takes one
  // byte, so 0x44 stays unread.
  EXPECT_EQ(c.position(), 7u);
  EXPECT_EQ(*optional_blob(c), std::nullopt);
  EXPECT_EQ(c.position(), 8u);
}

}  // namespace
