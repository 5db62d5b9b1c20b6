/*
 * Reads small save records from raw bytes through a Cur, compares their fields and writes them
 * back with to_bytes. Failed reads are checked by the byte counts in their error. seq gives
 * numbered bytes, so a field's value tells which offset it was read from.
 */
#include <gtest/gtest.h>

#include "formats/save/objects/crime_event.hpp"
#include "formats/save/objects/smoke.hpp"
#include "formats/save/objects/text_record.hpp"

namespace {

using namespace formats::save::objects;
using Bytes = std::vector<std::uint8_t>;
const formats::save::Layout STANDARD;

Bytes seq(std::size_t n, std::uint8_t start = 1) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(start + i);
  return b;
}

TEST(CrimeEvent, TwentyFiveBytesInEveryLayout) {
  Bytes b = seq(25);
  for (auto f : {Format::Save, Format::Scenario})
    for (std::size_t gangs : {4u, 8u}) {
      const auto layout = formats::save::Layout::of(gangs, gangs == 8, f);
      formats::cur::Cur c(b, "t", layout);
      auto e = rd<person::CrimeEvent>(c);
      ASSERT_TRUE(e);
      EXPECT_EQ(c.position(), 25u);
      EXPECT_EQ(e->crime_type, 7);
      // Bytes 7 to 10 of the input hold 8, 9, 10 and 11, read little-endian.
      EXPECT_EQ(e->event_id, 0x0B0A0908u);
      EXPECT_EQ(e->room, 25);
      EXPECT_EQ(to_bytes(*e, layout), b);
    }
}

TEST(TextRecord, UnknownTextsAndKey) {
  chunks::TextRecord r;
  r.place_texts[0] = chunks::Str8::from_text(U"Main St");
  for (int i = 1; i < 6; ++i) r.place_texts[i] = chunks::Str8::from_text(U"Unknown");
  r.place_key = chunks::TextRecord::key(3, 7);
  EXPECT_EQ(r.place_key, 0x00030007u);
  auto out = to_bytes(r, STANDARD);
  EXPECT_EQ(out[9], 8);  // "Unknown" with its closing zero
  // Each of the six texts takes nine bytes: a length byte, seven characters and the closing zero.
  // The key adds four, 58 in all.
  EXPECT_EQ(out.size(), 9u + 5 * 9 + 4);
  formats::cur::Cur c(out, "t");
  auto back = rd<chunks::TextRecord>(c);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
  EXPECT_EQ(back->place_texts[5].text(), "Unknown");
  // Long texts keep the closing zero within the length byte.
  std::u32string longer(300, U'\u00e9');
  auto s = chunks::Str8::from_text(longer);
  EXPECT_EQ(s.bytes.size(), 255u);
  EXPECT_EQ(s.bytes.back(), 0);
  EXPECT_EQ(s.text().size(), 254u * 2);
}

TEST(TextRecord, ShortTextFails) {
  // Two empty texts take one byte each. The third starts at byte 2 with length 3, so it would end
  // at byte 6.
  Bytes b{0, 0, 3, 'a'};
  formats::cur::Cur c(b, "save chunk 15");
  auto r = rd<chunks::TextRecord>(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().display(), "save chunk 15: need 6 bytes, have 4");
  EXPECT_EQ(to_bytes(chunks::Str8{}, STANDARD), Bytes{0});
}

TEST(Type07, SizesAndShortRead) {
  EXPECT_EQ(to_bytes(std::vector<chunks::Type07>{}, STANDARD), (Bytes{0, 0, 0, 0}));
  // A four-byte count and three records of 14 bytes.
  EXPECT_EQ(to_bytes(std::vector<chunks::Type07>(3), STANDARD).size(), 46u);
  Bytes b = seq(13);
  formats::cur::Cur c(b, "save chunk 19");
  auto r = rd<chunks::Type07>(c);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().need, 14u);
}

}  // namespace
