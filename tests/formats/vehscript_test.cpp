/*
 * Checks the parser of vehicle scripts: a 16-bit count, then for each script a head of fixed size
 * that ends in a 50-byte name, and its steps with their items. head() writes only the part up to
 * the name, so the caller appends as many steps as it announced. The error tests rely on the fixed
 * size to name the byte that a cut file lacks.
 */
#include "formats/vehscript.hpp"

#include <gtest/gtest.h>

#include "support/bytes.hpp"

namespace {

using formats::Error;
using formats::vehscript::parse;
using fx::LeBytes;

LeBytes& head(LeBytes& f, unsigned steps, const std::vector<std::uint8_t>& name) {
  // The head takes 111 bytes: 10 for the first four fields, 44 for the table, 7 up to the step
  // count and 50 for the name. Behind the script count the first head therefore ends at byte 113.
  f.u32(1).u32(2).u8(3).u8(4);
  for (std::uint32_t i = 0; i < 11; ++i) f.u32(100 + i);
  f.u32(5).u8(6).u16(steps);
  auto n = name;
  n.resize(50, 0);
  return f.bytes(n);
}

TEST(VehicleScript, ScriptsStepsAndItems) {
  LeBytes f;
  f.u16(3);
  head(f, 2, {'T', 'u', 'r', 'n', 0, 'x'});
  // The item count stands before turn and distance: 2 items, turn 1, distance 300, then four bytes
  // per item.
  f.u16(2).u8(1).u16(300).u8(0).u8(9).u16(250).u8(7).u8(1).u16(0);
  f.u16(0).u8(255).u16(65535);  // a step without items
  // Fifty bytes without a zero fill the whole name, and each 0xE9 becomes a two-byte UTF-8
  // character.
  head(f, 0, std::vector<std::uint8_t>(50, 0xE9));
  head(f, 0, {0, 'a'});
  auto s = parse(f.b);
  ASSERT_TRUE(s) << s.error().display();
  ASSERT_EQ(s->size(), 3u);
  const auto& a = (*s)[0];
  EXPECT_EQ(a.name, "Turn");
  EXPECT_EQ(a.head.value1, 1u);
  EXPECT_EQ(a.head.value2, 2u);
  EXPECT_EQ(a.head.byte1, 3);
  EXPECT_EQ(a.head.byte2, 4);
  EXPECT_EQ(a.head.table[10], 110u);
  EXPECT_EQ(a.head.value3, 5u);
  EXPECT_EQ(a.head.byte3, 6);
  ASSERT_EQ(a.steps.size(), 2u);
  EXPECT_EQ(a.steps[0].turn, 1);
  EXPECT_EQ(a.steps[0].distance, 300);
  EXPECT_EQ(a.steps[0].items,
            (std::vector<formats::vehscript::Item>{{0, 9, 250}, {7, 1, 0}}));
  EXPECT_TRUE(a.steps[1].items.empty());
  EXPECT_EQ(a.steps[1].distance, 65535);
  std::string e50;
  for (int i = 0; i < 50; ++i) e50 += "\xC3\xA9";
  EXPECT_EQ((*s)[1].name, e50);
  EXPECT_TRUE((*s)[2].name.empty());
}

TEST(VehicleScript, EmptyAndErrors) {
  LeBytes empty;
  empty.u16(0);
  EXPECT_TRUE(parse(empty.b)->empty());
  empty.u8(0);
  EXPECT_EQ(parse(empty.b).error(), Error::invalid("VehicleScript.vs: 1 bytes left over"));
  EXPECT_EQ(parse(std::vector<std::uint8_t>(1)).error(), Error::short_read(2, 1, "VehicleScript.vs"));

  // A head that ends the file: fine without steps, short with one.
  LeBytes none;
  none.u16(1);
  head(none, 0, {'a'});
  EXPECT_TRUE(parse(none.b));
  LeBytes one;
  one.u16(1);
  head(one, 1, {'a'});
  EXPECT_EQ(parse(one.b).error(), Error::short_read(115, 113, "VehicleScript.vs"));
  // Each head field fails at its own end.
  auto whole = none.b;
  const std::pair<std::size_t, std::size_t> cuts[] = {{2, 6}, {9, 10}, {11, 12}, {55, 56}, {60, 61}, {61, 63}, {100, 113}};
  for (auto [len, need] : cuts)
    EXPECT_EQ(parse(std::span(whole).first(len)).error(), Error::short_read(need, len, "VehicleScript.vs")) << len;
  // Items run short.
  LeBytes items;
  items.u16(1);
  head(items, 1, {'a'});
  // One whole item and the first byte of a second: the error asks for a single byte more, as the
  // fields of an item are read one at a time.
  items.u16(2).u8(0).u16(0).u32(0).u8(1);
  EXPECT_EQ(parse(items.b).error(), Error::short_read(items.size() + 1, items.size(), "VehicleScript.vs"));
}

}  // namespace
