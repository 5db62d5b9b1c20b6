/*
 * Feeds small map texts to the parser and checks the map or the exact error message that comes
 * back. The text is read line by line and each line acts on the map built so far, so a size line
 * has to come before the lines that write tiles or blocks. Most cases sit in tables of text and
 * expectation, run by one loop per test. The last test ties the stored junction bits to the
 * function that computes them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "sim/world/map.hpp"
#include "sim/map/junction_bits.hpp"
#include "sim/map/map_spec.hpp"

namespace {

using sim::world::map::Map;
using sim::world::map::Tile;
using sim::world::map::TilePos;

// Common start of the messages for numbers that fail to parse; a case adds the kind of failure and
// the closing brace.
const std::string UNWRAP = "called `Result::unwrap()` on an `Err` value: ParseIntError { kind: ";

TEST(MapFromSpec, EmptyText) {
  auto m = sim::map::from_spec("");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->size(), (std::pair<std::int32_t, std::int32_t>{0, 0}));
  EXPECT_TRUE(m->tiles.empty());
  EXPECT_TRUE(m->blocks.empty());
  // Bands and pavement have their full starting size before any size line. A wider map lengthens
  // the bands, as 50 blocks do below, and a later smaller size does not shorten them again.
  EXPECT_EQ(m->bands, std::vector<sim::world::map::Band>(40, {254, 0}));
  EXPECT_EQ(m->pavement, std::vector<std::uint8_t>(376, 0));
  EXPECT_TRUE(m->doors.empty());
  EXPECT_TRUE(m->own_xy.empty());
  EXPECT_EQ(m->city_value, 0);
}

TEST(MapFromSpec, Directives) {
  struct Case {
    const char* text;
    std::function<void(const Map&)> check;
  };
  const Case cases[] = {
      {"size 2 1\nrow 0 S1 B1F:12 #2A # X0 R3 S1 S1 S1 S1\n",
       [](const Map& m) {
         // Size is in blocks of 5 by 5 tiles, so 2 by 1 gives 10 by 5 tiles and a row line needs
         // ten tokens.
         EXPECT_EQ(m.tiles.size(), 50u);
         EXPECT_EQ(m.blocks.size(), 2u);
         Tile s1 = *m.tile(0, 0);
         EXPECT_EQ(s1.kind, 0);
         EXPECT_EQ(s1.street_kind, 1);
         // The letter sets these flags: S gives 1, R gives 2, B gives both as 3 and X gives 0.
         EXPECT_EQ(s1.flags28, 1);
         EXPECT_EQ(s1.flags2c, 0u);
         // The digits after the letter are hexadecimal, and so are those after the colon, which go
         // to flags2c.
         EXPECT_EQ(m.tile(1, 0)->street_kind, 0x1F);
         EXPECT_EQ(m.tile(1, 0)->flags28, 3);
         EXPECT_EQ(m.tile(1, 0)->flags2c, 0x12u);
         EXPECT_EQ(m.tile(2, 0)->kind, 10);
         EXPECT_EQ(m.tile(2, 0)->building_type, 0x2A);
         // A bare # stands for building type 0, whereas a street letter without digits is an
         // error.
         EXPECT_EQ(m.tile(3, 0)->building_type, 0);
         EXPECT_EQ(m.tile(4, 0)->flags28, 0);
         EXPECT_EQ(m.tile(5, 0)->flags28, 2);
         EXPECT_EQ(m.tile(5, 0)->street_kind, 3);
         EXPECT_EQ(m.tile(0, 1)->kind, 10);  // the size's default tiles
       }},
      {"size 50 10\nsize 2 2", [](const Map& m) { EXPECT_EQ(m.bands.size(), 50u); }},
      {"#size 1 1\n\n   \n# x", [](const Map& m) { EXPECT_EQ(m.width, 0); }},
      {"door 3 -1 0 5 -1",
       [](const Map& m) {
         // Naming door 3 grows the table to four entries, the skipped ones filled with 255. A side
         // given as -1 is stored as 255 too.
         EXPECT_EQ(m.doors, (sim::world::map::Doors{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255},
                                            {255, 0, 5, 255}}));
       }},
      {"door 1 1 1 1 1\ndoor 0 2 2 2 2", [](const Map& m) { EXPECT_EQ(m.doors.size(), 2u); }},
      {"size 1 1\nown 1 1 2 1 extra", [](const Map& m) {
         // The key is the tile's index, 1 + 1 * 5 = 6, and words after the last needed one are
         // ignored. In the next case a tile given itself as target loses its entry, and a tile off
         // the map adds none.
         EXPECT_EQ(m.own_xy, (std::map<std::uint32_t, TilePos>{{6, {2, 1}}}));
       }},
      {"size 1 1\nown 1 1 2 1\nown 1 1 1 1\nown 9 9 0 0", [](const Map& m) { EXPECT_TRUE(m.own_xy.empty()); }},
      {"size 1 1\nanchor 1 2 3 4",
       [](const Map& m) {
         // The first pair is the part and the second its anchor. Both become kind 3, but only the
         // part stores where the anchor is.
         EXPECT_EQ(m.tile(3, 4)->kind, 3);
         EXPECT_EQ(m.tile(3, 4)->anchor, std::nullopt);
         EXPECT_EQ(m.tile(1, 2)->kind, 3);
         EXPECT_EQ(m.tile(1, 2)->anchor, (TilePos{3, 4}));
       }},
      {"size 2 2\nbtype 1 1 +fF\nbtype 0 0 DEADBEEF",
       [](const Map& m) {
         // Block (1, 1) of a map two blocks wide is entry 1 + 1 * 2 = 3. The value is hexadecimal
         // in either case, may start with a plus and can fill 32 bits.
         EXPECT_EQ(m.blocks[3].block_type, 0xFFu);
         EXPECT_EQ(m.blocks[0].block_type, 0xDEADBEEFu);
       }},
      {"band 39 7 -3", [](const Map& m) { EXPECT_EQ(m.bands[39], (sim::world::map::Band{7, -3})); }},
      {"q 5d 1 2 3 1ff",
       [](const Map& m) {
         // The index is hexadecimal and counts groups of four bytes: 5d is 93, and 93 * 4 = 372
         // starts the last group. That is why 5e is refused in the failure cases.
         EXPECT_EQ(std::vector<std::uint8_t>(m.pavement.begin() + 372, m.pavement.end()),
                   (std::vector<std::uint8_t>{1, 2, 3, 0xFF}));
       }},
      {"size 1 1\r\nrow 0 S1 S1 S1 S1 S2\r\n", [](const Map& m) { EXPECT_EQ(m.tile(4, 0)->street_kind, 2); }},
      {"row 3", [](const Map& m) { EXPECT_TRUE(m.tiles.empty()); }},
      {"size 1 1\nrow 0 S1 S1 S1 S1 S1\nrow 0 #1 #1 #1 #1 #1",
       [](const Map& m) {
         // A building token keeps the street fields it does not set.
         EXPECT_EQ(m.tile(0, 0)->kind, 10);
         EXPECT_EQ(m.tile(0, 0)->street_kind, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto m = sim::map::from_spec(c.text);
    // Stops here on a failed parse, since the check that follows reads the map.
    ASSERT_TRUE(m) << m.error();
    c.check(*m);
  }
}

TEST(MapFromSpec, Failures) {
  struct Case {
    const char* text;
    std::string message;
  };
  // Some cases fix the order of the checks. A row's token count is compared before its number, so
  // a row on a map without tiles reports 0 expected tokens, and row 7 is called off the map only
  // because its five tokens are right. Numbers too large for their type give the parse message,
  // while those that parse but exceed a limit give the out of range one, as with doors 65536 and
  // 99999999999999999999.
  const Case cases[] = {
      {"size 2 1\nrow 0 S1 S1 S1 S1 S1 S1 S1 S1 S1", "row 0: 9 tokens (expected 10)"},
      {"row 0 S1", "row 0: 1 tokens (expected 0)"},
      {"size 1 1\nrow 7 S1 S1 S1 S1 S1", "row 7 on the map"},
      {"size 1 1\nrow -1 S1 S1 S1 S1 S1", "row -1 on the map"},
      {"sizes 1 1", "bad map line sizes 1 1"},
      {"size 1 1\n  junk here  ", "bad map line   junk here  "},
      {"size 1 1\njunction 0 0", "junction (0, 0) on a street tile (kind 10)"},
      {"size 1 1\njunction 5 0", "junction on the map"},
      {"size 1 1\nrow 0 S S1 S1 S1 S1", "bad hex "},
      {"size 1 1\nrow 0 Q1 S1 S1 S1 S1", "bad tile token Q1"},
      {"size 1 1\nrow 0 :1 S1 S1 S1 S1", "bad tile token :1"},
      {"size 1 1\nrow 0 S1:xyz S1 S1 S1 S1", "bad hex xyz"},
      {"size 1 1\nrow 0 #-1 S1 S1 S1 S1", "bad hex -1"},
      {"size 1 1\nbtype 0 0 -5", "bad hex -5"},
      {"size 1 1\nbtype 0 0 123456789", "bad hex 123456789"},
      {"size 1 1\nbtype 0 0 +", "bad hex +"},
      {"size 1 1\nbtype 1 0 1", "btype 1 0 off the map"},
      {"band 40 fe 0", "band 40 out of range"},
      {"q 5e 1 0 0 0", "q 5e out of range"},
      {"size 1 1\nanchor 0 0 9 0", "anchor on the map"},
      {"size 1 1\nanchor 9 0 0 0", "part on the map"},
      {"size -1 1", "size -1 1 out of range"},
      {"size 1 -1", "size 1 -1 out of range"},
      {"size 820 819", "size 820 819 out of range"},
      {"door 65536 0 0 0 0", "door 65536 out of range"},
      {"size", "missing token in map line size"},
      {"door 1 0 0 0", "missing token in map line door 1 0 0 0"},
      {"size x 1", UNWRAP + "InvalidDigit }"},
      {"size - 1", UNWRAP + "InvalidDigit }"},
      {"size 2147483648 1", UNWRAP + "PosOverflow }"},
      {"size -2147483649 1", UNWRAP + "NegOverflow }"},
      {"band 0 fe 128", UNWRAP + "PosOverflow }"},
      {"band 0 fe -129", UNWRAP + "NegOverflow }"},
      {"door -1 0 0 0 0", UNWRAP + "InvalidDigit }"},
      {"door 99999999999999999999 0 0 0 0", UNWRAP + "PosOverflow }"},
      {"size 1 1\nown 1 1 2", "missing token in map line own 1 1 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto m = sim::map::from_spec(c.text);
    ASSERT_FALSE(m);
    // The whole message is compared, including the line as it was typed with its outer spaces.
    EXPECT_EQ(m.error(), c.message);
  }
  // Well inside the bound and at its own extremes.
  EXPECT_TRUE(sim::map::from_spec("size 0 0"));
  // Signs are accepted on sizes as long as the value is not negative, so -0 reads as 0 and +2 as
  // 2.
  EXPECT_TRUE(sim::map::from_spec("size -0 +2"));
  EXPECT_TRUE(sim::map::from_spec("door 65535 0 0 0 0"));
  // The last band number is a signed byte, so -128 is its lowest value and -129 fails above.
  EXPECT_TRUE(sim::map::from_spec("band 0 fe -128"));
}

TEST(MapFromSpec, JunctionStoresTheJunctionRulesBits) {
  // The row line must come first: tiles start as kind 10, and a junction is refused on anything
  // but a street tile.
  auto m = sim::map::from_spec("size 2 1\nrow 4 X1:3 S1 S1 S1 S1 S1 S1 S1 S1 S1\njunction 0 4\njunction 6 4");
  ASSERT_TRUE(m) << m.error();
  // The token's :3 stays, and the junction line adds 0x10 to it.
  EXPECT_EQ(m->tile(0, 4)->flags2c, 0x13u);
  // (0, 4): the low corner of block column 0, junction 0 + 1 * 41, place 4.
  EXPECT_EQ(m->tile(0, 4)->bits30, 4u | 41u << 5);
  // (6, 4): inside block column 1, junction 2 + 1 * 41, place 0.
  EXPECT_EQ(m->tile(6, 4)->bits30, 43u << 5);
  // No avenue columns or rows are passed, and the map has none, so both sides must agree. The
  // index steps by 41 per row even though this map is only two blocks wide.
  EXPECT_EQ(m->tile(6, 4)->bits30, sim::map::junction_bits::junction_bits_in(2, 1, 6, 4, {}, {}));
}

}  // namespace
