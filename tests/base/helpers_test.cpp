/*
 * Checks the byte, text and UTF-8 helpers against literal expected values, including input that is
 * empty, cut short or malformed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bytes.hpp"
#include "base/text.hpp"
#include "base/utf8.hpp"

// The writers append low byte first with no padding, so the fields start at offsets 0, 1, 3, 7 and
// 9, and the 32-bit reads and stores also work at odd offsets.
TEST(Bytes, WritersAndReadersAgree) {
  std::vector<std::uint8_t> out;
  base::put_u8(out, 0x01);
  base::put_u16(out, 0x0302);
  base::put_u32(out, 0x07060504);
  base::put_i16(out, -2);
  base::put_i32(out, -3);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(base::le16(out, 1), 0x0302);
  EXPECT_EQ(base::le32(out, 3), 0x07060504u);
  // Stores overwrite in place: four bytes from offset 9 end exactly at the last of the 13.
  base::store_u32(out, 9, 0xA1B2C3D4);
  base::store_u16(out, 0, 0xBEEF);
  EXPECT_EQ(base::le32(out, 9), 0xA1B2C3D4u);
  EXPECT_EQ(base::le16(out, 0), 0xBEEF);
}

TEST(Text, CaseAndTrim) {
  EXPECT_TRUE(base::same_ignoring_case("Game.EXE", "game.exe"));
  EXPECT_FALSE(base::same_ignoring_case("game.ex", "game.exe"));
  EXPECT_FALSE(base::same_ignoring_case("\xC4", "\xE4"));  // only ASCII letters fold
  EXPECT_TRUE(base::ends_ignoring_case("TABLE.XTX", ".xtx"));
  // A text shorter than the suffix is no match, even though it equals the suffix's tail.
  EXPECT_FALSE(base::ends_ignoring_case("tx", ".xtx"));
  EXPECT_EQ(base::lower_ascii("Fit-MODE_1"), "fit-mode_1");
  EXPECT_EQ(base::trim(" \t\r\n\v\fa b \n"), "a b");
  EXPECT_EQ(base::trim(""), "");
  // Trimming takes every matching character from each end, not one pair: two quotes in front, one
  // behind.
  EXPECT_EQ(base::trim("\"\"x\"", '"'), "x");
}

// Bytes from a file shown on a terminal: escapes, controls and broken
// sequences come out as \xNN, the rest (accents too) as it stands.
TEST(Text, PrintableKeepsTheTerminalSafe) {
  // A backslash in the input is doubled, so literal text such as \x41 cannot be mistaken for an
  // escaped byte. The NUL row gives its length because a plain literal would stop before that
  // byte.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain = on", "plain = on"},
      {"\x1b]0;title\x07\x1b[2J", "\\x1b]0;title\\x07\\x1b[2J"},
      {"gen\xc2\x9b" "31m", "gen\\xc2\\x9b31m"},  // C1 control CSI
      {"bad \xff\xc3", "bad \\xff\\xc3"},
      {"caf\xc3\xa9 \x7f", "caf\xc3\xa9 \\x7f"},
      {"a\\x41", "a\\\\x41"},
      {std::string("nul\0", 4), "nul\\x00"},
  };
  for (const Case& c : cases) EXPECT_EQ(base::printable(c.in), c.out) << c.out;
}

TEST(Utf8, StepsTakeWellFormedSequencesAndMaximalInvalidPrefixes) {
  struct Case {
    std::string text;
    std::uint32_t cp;
    // Bytes consumed by the step; in the row ending in "A" it is 3, which leaves the "A" for the
    // next step.
    std::size_t len;
    bool valid;
  };
  const Case cases[] = {
      {"A", 'A', 1, true},
      {"\xC3\xA9", 0xE9, 2, true},
      {"\xE2\x82\xAC", 0x20AC, 3, true},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, true},
      {"\xC0\xAF", base::utf8::REPLACEMENT, 1, false},      // overlong lead
      {"\xE0\x80\x80", base::utf8::REPLACEMENT, 1, false},  // overlong three-byte form
      {"\xED\xA0\x80", base::utf8::REPLACEMENT, 1, false},  // surrogate
      {"\xF4\x90\x80\x80", base::utf8::REPLACEMENT, 1, false},  // above U+10FFFF
      {"\xE2\x82", base::utf8::REPLACEMENT, 2, false},      // cut short: one replacement
      {"\xF0\x9F\x98" "A", base::utf8::REPLACEMENT, 3, false},
      {"\x80", base::utf8::REPLACEMENT, 1, false},
  };
  for (const Case& c : cases) {
    auto st = base::utf8::next(c.text, 0);
    EXPECT_EQ(st.cp, c.cp) << c.text;
    EXPECT_EQ(st.len, c.len) << c.text;
    EXPECT_EQ(st.valid, c.valid) << c.text;
    // Each valid row holds a single sequence, so the whole text is valid exactly when the first
    // step is valid and reaches its end.
    EXPECT_EQ(base::utf8::valid(c.text), c.valid && c.len == c.text.size()) << c.text;
  }
  std::string out;
  // One code point for each encoded length, 1 to 4 bytes.
  for (std::uint32_t cp : {0x41u, 0xE9u, 0x20ACu, 0x1F600u}) base::utf8::append(out, cp);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
}
