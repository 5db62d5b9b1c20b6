#include "sim/city_gen/new_city/emu_map.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

namespace em = sim::city_gen::new_city::emu_map;
using sim::world::map::Tile;

std::string raw(int x, int y, std::size_t length = 12, std::string at136 = "") {
  char xy[8];
  std::snprintf(xy, sizeof xy, "%02x%02x", x, y);
  std::string r = std::string(8, '0') + xy;
  if (r.size() < length) r += std::string(length - r.size(), '0');
  if (!at136.empty()) r.replace(136, 2, at136);
  return r;
}

TEST(EmuMap, ReadsSizeBlocksTilesAndTheRiver) {
  const std::string text =
      "size 2 1\r\n"
      "# a comment line of any other kind\n"
      "river 2/16 1f/-1\n"
      "river_row a b 17 extra\n"
      "B 1 0 3a 12\n"
      "T 0 0 x 0 1 2 300 unread 9 4 ff 0 0 0 0 0 zz " + raw(5, 0) + "\n"
      "T 1 0 x 2 1 2 70000 0 9 0 0 abc 9 def -3 12 0 " + raw(6, 0) + " a=3,4\n"
      "B 0 0 null\n"
      "T 2 3 x 8 0 0 1 0 0 0 0 1 2 3 0 0 0 " + raw(2, 3, 138, "7f") + "\n"
      "T 4 4 null\n";
  const auto got = em::parse(text);
  ASSERT_TRUE(got);
  const auto& m = got->map;
  EXPECT_EQ(m.width, 2);
  EXPECT_EQ(m.height, 1);
  EXPECT_EQ(got->river_row, 17);
  ASSERT_EQ(m.bands.size(), 2u);
  EXPECT_EQ(m.bands[0], (sim::world::map::Band{2, 16}));
  EXPECT_EQ(m.bands[1], (sim::world::map::Band{0x1f, -1}));
  EXPECT_EQ(m.blocks[1], (sim::world::map::BlockCell{0x3a, 12}));
  EXPECT_EQ(m.blocks[0], (sim::world::map::BlockCell{}));  // "null" keeps the band
  ASSERT_EQ(m.tiles.size(), 50u);
  // Block (1, 0), tile (0, 0): x 5. Kind 0, 18 tokens, F17 "zz" reads as 0.
  Tile street;
  street.overlay = 1, street.hot_spots = 2, street.building_type = 300, street.flags28 = 9, street.street_kind = 4;
  street.flags2c = 0xff;
  EXPECT_EQ(m.tiles[5], street);
  Tile house;
  house.kind = 2, house.overlay = 1, house.hot_spots = 2, house.building_type = 70000 & 0xFFFF, house.flags28 = 9;
  house.bits38 = 0xabc, house.attack_marks = 9, house.bits40 = 0xdef, house.main = {-3, 12}, house.anchor = {{3, 4}};
  EXPECT_EQ(m.tiles[6], house);
  // Block (0, 0), tile (2, 3): row 3 of a map 10 tiles wide.
  EXPECT_EQ(m.tiles[32].kind, 8);
  EXPECT_EQ(m.tiles[32].sub44, 0x7f);
  EXPECT_EQ(m.tiles[32].bits38, 1u);
  EXPECT_TRUE(m.own_xy.empty());  // every raw record names its own place
}

TEST(EmuMap, LowBitsMisplacedTilesAndASecondSize) {
  const std::string text =
      "size 1 1\n"
      "B 0 0 null\n"
      "T 1 1 m 300 0 0 0 0 0 0 0\n"
      "T 2 2 m 1 0 0 0 0 0 0 0 0 0 0 0 0 0 " + raw(9, 8) + "\n"
      "river 1/2\n";
  const auto got = em::parse(text);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->map.tiles[6].kind, 44);  // the low byte of 300
  ASSERT_EQ(got->map.own_xy.size(), 1u);
  EXPECT_EQ(got->map.own_xy.at(12), (sim::world::map::TilePos{9, 8}));
  // A second size resets the blocks and tiles, not the river or the misplaced tiles.
  const auto again = em::parse(text + "size 2 2\n");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->map.tiles.size(), 100u);
  EXPECT_EQ(again->map.tiles[6], Tile{});
  EXPECT_EQ(again->map.bands.size(), 1u);
  EXPECT_EQ(again->map.own_xy.size(), 1u);
  // A smaller size drops the misplaced tiles it no longer has: tile (9, 9)
  // of a 2 x 2 map is past the tiles of a 1 x 1 one.
  const auto smaller = em::parse("size 2 2\nB 1 1 null\nT 4 4 m 1 0 0 0 0 0 0 0 0 0 0 0 0 0 " + raw(0, 0) +
                                 "\nB 0 0 null\nT 1 1 m 1 0 0 0 0 0 0 0 0 0 0 0 0 0 " + raw(3, 3) + "\nsize 1 1\n");
  ASSERT_TRUE(smaller);
  EXPECT_EQ(smaller->map.tiles.size(), 25u);
  ASSERT_EQ(smaller->map.own_xy.size(), 1u);
  EXPECT_EQ(smaller->map.own_xy.at(11), (sim::world::map::TilePos{3, 3}));
}

TEST(EmuMap, MalformedTextsGiveNoMap) {
  const std::string ok = "size 1 1\nB 0 0 null\n";
  const std::string tile = "T 0 0 m 2 0 0 0 0 0 0 0 0 0 0 0 0";  // kind 2, 17 tokens
  const std::string cases[] = {
      "",
      "B 0 0 null\n",                       // no size
      "size 0 3\n",                         // width 0
      "size 3\n",                           // too few tokens
      "size -1 2\n",                        // negative
      "size 81 2\n",                        // larger than any city
      "size 1 1\nT 0 0 m 0 0 0 0 0 0 0 0\n",  // a tile before any block
      ok + "B 1 0 null\n",                  // a block off the size
      "size 1 1\nB 0 0\n",                  // too few tokens
      "size 1 1\nB 0 0 3a\n",               // no value byte
      "size 1 1\nB 0 0 3a 256\n",           // out of range
      "size 1 1\nB 0 0 123456789 1\n",      // nine hexadecimal digits
      ok + "T 5 0 m 0 0 0 0 0 0 0 0\n",     // a tile off the size
      ok + "T 0 0\n",                       // too few tokens
      ok + "T 0 0 m 0 0 0 0 0 0 0\n",       // kind 0 needs twelve
      ok + "T 0 0 m 2 0 0 0 0 0\n",         // up to F10
      ok + "T 0 0 m +\n",
      ok + "T 0 0 m 0 0 0 0 0 0 0 0x1\n",   // no prefix allowed
      ok + tile + " q 00000000zz00\n",      // the raw record's position
      ok + tile + " q \xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n",  // not plain ASCII where read
      ok + "T 0 0 m 2 0 0 0 0 0 0 0 0 0 0 0 0 a=1,x\n",
      "size 1 1\nriver 12\n",               // no slash
      "size 1 1\nriver_row 1 2\n",
      "size 1 1\nriver_row 1 2 -\n",
      "size 99999999999 1\n",
  };
  for (const auto& c : cases) EXPECT_FALSE(em::parse(c)) << c;
  // Lines that are skipped.
  EXPECT_TRUE(em::parse(ok + "river\n" + "T 0 0 null anything\n" + "\n   \n" + "Z 1 2 3\n"));
  const auto signs = em::parse(ok + "T 0 0 m +0 +0 +0 0 0 0 0 +ABCDEF01");
  ASSERT_TRUE(signs);
  EXPECT_EQ(signs->map.tiles[0].flags2c, 0xABCDEF01u);
  EXPECT_FALSE(em::parse(ok + "T 0 0 m 0 -0 0 0 0 0 0 1"));  // no minus for an unsigned field
}

}  // namespace
