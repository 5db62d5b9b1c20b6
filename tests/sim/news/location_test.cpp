/*
 * Checks the phrase that location() gives for a tile, and the two letter-case helpers beside it.
 * City builds a small town whose streets are named by index, so a phrase such as "R0 from C0 to
 * C1" shows which names were picked. RULES drives one test over block types and tiles, while
 * others vary the size, names, rows, block list or text table. The last test takes its expected
 * bytes from a Python run.
 */
#include "sim/news/location.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "../../support/python.hpp"
#include "base/text.hpp"
#include "formats/tables/exe.hpp"

namespace {

using formats::save::objects::chunks::Str8;
using sim::news::LocInput;

Str8 name(std::string_view s) { return Str8{std::vector<std::uint8_t>(s.begin(), s.end())}; }

std::vector<Str8> names(char prefix, std::size_t n) {
  std::vector<Str8> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(name(base::cat(prefix, i)));
  return out;
}

// in refers to the vectors and holds no copy: a later test assigns rows[0] after construction and
// expects the new name in the phrase. A vector that is resized has to be assigned to in again.
struct City {
  std::vector<std::uint32_t> types;
  std::vector<Str8> rows, cols;
  LocInput in;
  // width by height blocks of type t; width + 1 column names, height + 1 row names.
  City(std::int32_t w, std::int32_t h, std::uint32_t t)
      : types(static_cast<std::size_t>(w * h), t), rows(names('R', h + 1)), cols(names('C', w + 1)) {
    in.block_types = types;
    in.row_street_names = rows;
    in.column_street_names = cols;
    // Row 9 is past the end of a city two blocks high, so no tram row matches until a test writes
    // one.
    in.tram_rows = {9, 9, 9, 9};
    in.size = {w, h};
  }
};

struct Case {
  std::uint32_t type;
  int x, y;
  const char* want;  // null: no phrase
};

// Every rule row once, on a city of 3 by 2 blocks.
const Case RULES[] = {
    {0, 2, 2, "middle of C0, R0, C1 and R1"},
    {0, 0, 0, "corner of C0 and R0"},
    {0, 2, 0, "R0 from C0 to C1"},
    {0, 0, 2, "C0 from R0 to R1"},
    {0, 13, 0, nullptr},  // east street's next column name missing
    {0, 2, 8, nullptr},   // south street's next row name missing
    {0, -3, -1, "corner of C0 and R0"},
    {0, 99, 0, nullptr},
    {0, 0, 99, "corner of C0 and R2"},
    {36, 1, 1, "corner of C0 and R0"},
    {19, 1, 1, "RIVER river from R0 to R1"},
    {19, 1, 4, "R1 from C0 to C1 beside the RIVER river"},
    {19, 4, 0, "R0 and C1 beside the RIVER river"},
    {20, 1, 1, "RIVER river from C0 to C1"},
    {20, 4, 2, "RIVER river crossing at C1"},
    {20, 2, 0, "R0 from C0 to C1 beside the RIVER river"},
    {21, 0, 4, "C0 and R1 corner beside the RIVER river"},
    {21, 0, 0, "C0 and R0 beside the RIVER river"},
    {21, 2, 0, "R0 from C0 to C1 beside the RIVER river"},
    {21, 0, 2, "RIVER river crossing at C0"},
    {21, 2, 2, "RIVER river inside R0, C0, R1 and C1"},
    {21, 2, 4, "RIVER river crossing at R1"},
    {21, 4, 2, "C1 from R0 to R1 beside the RIVER river"},
    {22, 0, 0, "C0 and R0 corner beside the RIVER river"},
    {22, 0, 4, "C0 and R1 beside the RIVER river"},
    {23, 4, 0, "C1 and R0 corner beside the RIVER river"},
    {23, 0, 0, "C0 and R0 beside the RIVER river"},
    {24, 4, 4, "C1 and R1 corner beside the RIVER river"},
    {23, 0, 2, "C0 from R0 to R1 beside the RIVER river"},
    {23, 2, 0, "RIVER river crossing at R0"},
    {23, 2, 4, "R1 from C0 to C1 beside the RIVER river"},
    {24, 2, 0, "R0 from C0 to C1 beside the RIVER river"},
    {24, 2, 4, "RIVER river crossing at R1"},
    {23, 4, 2, "RIVER river crossing at C1"},
    {24, 2, 2, "RIVER river inside R0, C0, R1 and C1"},
    {34, 2, 4, "R0 from C0 to C1"},
    {34, 4, 2, "R0 at C1"},
    {35, 2, 2, "C0 from R0 to R1"},
    {35, 2, 4, "C0 at R1"},
    {37, 2, 2, "C0 bridge"},
    {37, 2, 4, "C0 bridge near R1"},
    {39, 2, 2, "RAILROAD railway, from R0 to R1"},
    {39, 2, 0, "RAILROAD railway running through R0"},
    {39, 4, 2, "C1, from R0 to R1, by the RAILROAD railway"},
    {39, 0, 0, "C0 meets R0 at the RAILROAD railway"},
    {40, 2, 2, "RAILROAD railway bridge"},
    {40, 2, 4, "RAILROAD railway bridge near R1"},
    {25, 12, 7, "NORTHEAST park inside R1, C2, R2 and C3"},
    {63, 2, 2, "NORTHWEST park inside R0, C0, R1 and C1"},
};

TEST(Location, EveryRuleRow) {
  for (const Case& c : RULES) {
    City city(3, 2, c.type);
    // Tiles map to blocks by fives: 12,7 is block 2,1 at offset 2,2, hence C2, C3, R1 and R2 in
    // the park phrase.
    const auto got = sim::news::location(city.in, c.x, c.y);
    const std::string where = base::cat("type ", c.type, " at ", c.x, ",", c.y);
    if (!c.want) {
      EXPECT_FALSE(got) << where << ": " << got.value_or("");
    } else {
      // ASSERT leaves the test here, because *got must not be read without a value; later rows
      // then go unchecked.
      ASSERT_TRUE(got) << where;
      EXPECT_EQ(*got, c.want) << where;
    }
  }
}

// Tile 3,6 lies in block row 1, the row written into either list, and gets the meeting phrase;
// tile 3,1 lies in row 0 and keeps the ordinary one.
TEST(Location, AvenueAndPlaceRowsMeetAnywhereInTheBlock) {
  for (int which = 0; which < 2; ++which) {
    City city(3, 2, 35);
    (which ? city.in.place_rows : city.in.tram_rows)[2] = 1;
    EXPECT_EQ(sim::news::location(city.in, 3, 6), "C0 meets R1");
    EXPECT_EQ(sim::news::location(city.in, 3, 1), "C0 from R0 to R1");
  }
}

TEST(Location, IndexSpaceOfWideCitiesAndMissingBlocks) {
  // 40 wide: the name after the last column street is the first compass word.
  City forty(40, 2, 0);
  // 198 is offset 3 in block 39, which counts as the street east of it, column 40. In the
  // three-block city the same spot is tile 13, where RULES expects no phrase.
  EXPECT_EQ(sim::news::location(forty.in, 198, 0), "corner of C40 and R0");
  // 41 wide: rows and columns reserve height + 1 and width + 1 names.
  City wide(41, 2, 0);
  EXPECT_EQ(sim::news::location(wide.in, 203, 0), "corner of C41 and R0");
  City short_list(3, 2, 0);
  short_list.types.resize(2);
  short_list.in.block_types = short_list.types;
  // Two types are left for six blocks. Tile 11,6 is block 2,1, entry 1 * 3 + 2 = 5, which is
  // missing; tile 6,1 is entry 1, which is present.
  EXPECT_FALSE(sim::news::location(short_list.in, 11, 6));
  EXPECT_TRUE(sim::news::location(short_list.in, 6, 1));
}

// A text table without its templates, as a world gets when no executable
// was read, gives the built-in words.
TEST(Location, ATableWithoutTemplatesReadsTheBuiltInWords) {
  const formats::tables::exe::ExeTexts empty{};
  for (const auto& [type, x, y] : {std::tuple{19, 1, 1}, std::tuple{25, 12, 7}, std::tuple{39, 2, 2}}) {
    City builtin(3, 2, static_cast<std::uint32_t>(type)), bare(3, 2, static_cast<std::uint32_t>(type));
    bare.in.texts = &empty;
    EXPECT_EQ(sim::news::location(bare.in, x, y), sim::news::location(builtin.in, x, y));
  }
}

TEST(Location, NamesAreCutAtTheirFirstZeroAndMayBeEmpty) {
  City city(3, 2, 0);
  // The length 7 is needed: built from the literal alone, the string would already end at the
  // zero.
  city.rows[0] = name(std::string("Elm\0xyz", 7));
  city.cols[0] = name("");
  EXPECT_EQ(sim::news::location(city.in, 0, 0), "corner of  and Elm");
}

// At the start of the string the result depends on what follows: AB keeps its A, while a lone A
// and the X of X-RAY become small. Later words begin after a space, hyphen, dot or comma and keep
// even a lone capital. Small letters are not raised.
TEST(Location, TitleCaseRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"CORNER OF MAIN ST", "Corner Of Main St"}, {"corner of MAIN ST", "corner of Main St"},
      {"A", "a"}, {"AB", "Ab"}, {"", ""}, {"X-RAY.BAY,ST", "x-Ray.Bay,St"}, {"\xC9LAN \xC0 \xD7X", "\xC9lan \xC0 \xD7X"}};
  for (const auto& [in, want] : cases) {
    std::string s = in;
    sim::news::title_case(s);
    EXPECT_EQ(s, want) << in;
  }
}

// Both case rules over all 256 bytes, against Python's Latin-1 case tables
// (a result outside Latin-1 or longer than one character keeps the byte).
TEST(Location, CaseRulesMatchPythonOverAllBytes) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "no python3";
  // upper() of 0xDF gives two letters and of 0xFF a character past Latin-1, so one() returns None
  // and the byte stays. Only single quotes appear, since the command wraps the script in double
  // quotes.
  const char* script =
      "import sys\n"
      "def one(c):\n"
      "    return c if len(c) == 1 and ord(c) < 256 else None\n"
      "up = lo = ''\n"
      "for b in range(256):\n"
      "    ch = bytes([b]).decode('latin-1')\n"
      "    u = one(ch.upper()) if ch.islower() else None\n"
      "    l = one(ch.lower()) if ch.isupper() else None\n"
      "    up += '%02x' % ord(u or ch)\n"
      "    lo += '%02x' % ord(l or ch)\n"
      "print(up)\n"
      "print(lo)\n";
  const auto [rc, out] = test_support::run_output(py + " -c \"" + script + "\"");
  ASSERT_EQ(rc, 0);
  std::string up_hex, lo_hex;
  for (int b = 0; b < 256; ++b) {
    std::string u(1, static_cast<char>(b));
    sim::news::upper(u);
    std::string t = std::string("a") + static_cast<char>(b);  // the flag is set: a capital becomes small
    sim::news::title_case(t);
    char buf[3];
    // Where char is signed, 0xC9 without the cast would print as ffffffc9 and the buffer would
    // keep only ff.
    std::snprintf(buf, sizeof buf, "%02x", static_cast<std::uint8_t>(u[0]));
    up_hex += buf;
    std::snprintf(buf, sizeof buf, "%02x", static_cast<std::uint8_t>(t[1]));
    lo_hex += buf;
  }
  EXPECT_EQ(out, up_hex + "\n" + lo_hex + "\n");
}

}  // namespace
