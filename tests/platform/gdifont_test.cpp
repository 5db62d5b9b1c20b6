/*
 * Covers text drawing from string to pixels: bytes reduces UTF-8 to one byte per character,
 * font_file finds the font on disk, and GdiFont measures and renders with it. The first three
 * tests need no installed font for their error checks. The Fonts tests compare exact metrics and
 * masks, so they depend on Liberation Sans, which serves requests for Arial, and are skipped
 * without it.
 */
#include "platform/gdifont.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace gf = platform::gdifont;

namespace {

TEST(GdiFont, SingleByteForm) {
  EXPECT_EQ(gf::bytes(""), "");
  EXPECT_EQ(gf::bytes("Abc 1"), "Abc 1");
  EXPECT_EQ(gf::bytes("caf\xC3\xA9"), "caf\xE9");      // U+00E9 is one byte
  EXPECT_EQ(gf::bytes("\xC3\xBF|\xC4\x80"), "\xFF|?");  // U+00FF, U+0100
  EXPECT_EQ(gf::bytes("\xE2\x82\xAC!"), "?!");          // euro sign
  EXPECT_EQ(gf::bytes("\xF0\x9F\x98\x80"), "?");        // outside the BMP
  // Each byte that cannot be decoded becomes its own question mark, including a lead byte cut off
  // by the end of the string. The letter after \xFF must not be a hex digit, or C++ would read it
  // as part of the escape.
  EXPECT_EQ(gf::bytes("a\xFFz\xC3"), "a?z?");           // not UTF-8
  EXPECT_EQ(gf::bytes("\xC1\x81"), "??");               // overlong
}

TEST(GdiFont, MissingFontFileIsAClearError) {
  const auto empty = std::filesystem::path(TOLVANE_BINARY_DIR) / "test-output" / "no-fonts";
  std::filesystem::create_directories(empty);
  // A configured font directory could change the outcome of the search, so the test runs only
  // without one. An empty value counts as unset.
  if (const char* env = std::getenv("TOLVANE_FONTS_DIR"); env && *env)
    GTEST_SKIP() << "TOLVANE_FONTS_DIR is set";
  const auto r = gf::font_file("Arial", 700, {empty.string()});
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().find("LiberationSans-Bold.ttf"), std::string::npos) << r.error();
  EXPECT_NE(r.error().find(empty.string()), std::string::npos) << r.error();
  EXPECT_NE(r.error().find("TOLVANE_FONTS_DIR"), std::string::npos) << r.error();
}

// A font's bytes that are not a font, or one cut short, give the reason
// naming them; the same bytes whole give the font.
TEST(GdiFont, FontBytesThatDoNotReadSayWhy) {
  const std::vector<std::uint8_t> junk = {0, 1, 0, 0, 0, 9, 0x80};
  const auto bad = gf::GdiFont::from_bytes(junk, "junk.ttf", 100);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "cannot open font file junk.ttf");
  EXPECT_EQ(gf::GdiFont::from_bytes({}, "empty.ttf", 100).error(), "cannot open font file empty.ttf");
  const auto path = gf::font_file("Arial", 0, {"/usr/share/fonts/truetype/liberation"});
  if (!path) GTEST_SKIP() << "Liberation Sans not installed (fonts-liberation)";
  std::ifstream in(*path, std::ios::binary);
  // istreambuf_iterator reads raw bytes; istream_iterator would skip those that look like
  // whitespace and damage the font. The empty braces make the end-of-stream iterator.
  const std::vector<std::uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
  const auto font = gf::GdiFont::from_bytes(whole, *path, 100);
  ASSERT_TRUE(font) << font.error();
  EXPECT_EQ(font->height, 15);
  // The first twelve bytes are genuine, so this shows that a correct beginning alone is not
  // accepted.
  EXPECT_FALSE(gf::GdiFont::from_bytes(std::span(whole).first(12), *path, 100));
}

class Fonts : public testing::Test {
 protected:
  // Runs before each test of the fixture. A skip here keeps the test body from running, which is
  // why the bodies dereference the three optionals without checking them.
  void SetUp() override {
    regular = gf::GdiFont::create("Arial", 100);
    bold = gf::GdiFont::create_weight("Arial", 100, 700);
    small = gf::GdiFont::create("Arial", 80);
    if (!regular || !bold || !small) GTEST_SKIP() << "Liberation Sans not installed (fonts-liberation)";
  }
  std::optional<gf::GdiFont> regular, bold, small;
};

TEST_F(Fonts, MetricsOfTheTwoSizes) {
  // 100 tenths of a point ask for 13-pixel characters, 80 for 10.
  EXPECT_EQ(regular->height, 15);
  EXPECT_EQ(regular->ascent, 12);
  EXPECT_EQ(small->height, 11);
  EXPECT_EQ(small->ascent, 9);
  EXPECT_EQ(regular->average_width, 6);
  EXPECT_EQ(regular->external_leading, 0);
  EXPECT_GT(bold->width("Tolvane"), regular->width("Tolvane"));
  EXPECT_GT(regular->width("Tolvane"), small->width("Tolvane"));
}

TEST_F(Fonts, MaskSizeAndInk) {
  const gf::Rendered empty = regular->render("");
  // Empty text still gives a mask of full height, three columns wide and entirely blank: 3 * 15 =
  // 45 zeros.
  EXPECT_EQ(empty.width, 3);
  EXPECT_EQ(empty.height, regular->height);
  EXPECT_EQ(std::count(empty.mask.begin(), empty.mask.end(), 0), 3 * regular->height);

  for (const char* text : {"A", "Hello, world", "gypsy"}) {
    SCOPED_TRACE(text);
    const gf::Rendered r = regular->render(text);
    EXPECT_EQ(r.width, regular->width(text) + 2);
    EXPECT_EQ(r.height, regular->height);
    // One byte per pixel, row by row. A wrong size ends the test here, before the contents are
    // examined.
    ASSERT_EQ(r.mask.size(), std::size_t(r.width * r.height));
    EXPECT_TRUE(std::all_of(r.mask.begin(), r.mask.end(), [](std::uint8_t b) { return b <= 1; }));
    EXPECT_GT(std::count(r.mask.begin(), r.mask.end(), 1), 0);
  }

  // Ink of "A" sits on the baseline; "g" reaches below it.
  auto ink_below_baseline = [&](const char* text) {
    const gf::Rendered r = regular->render(text);
    // Row number ascent is the first one below the baseline, so with an ascent of 12 and a height
    // of 15 this counts ink in the last three rows.
    return std::count(r.mask.begin() + regular->ascent * r.width, r.mask.end(), 1);
  };
  EXPECT_EQ(ink_below_baseline("A"), 0);
  EXPECT_GT(ink_below_baseline("g"), 0);
}

TEST_F(Fonts, CharactersBeyondOneByteAreQuestionMarks) {
  EXPECT_EQ(regular->width("\xE2\x82\xAC"), regular->width("?"));
  EXPECT_EQ(regular->render("a\xC4\x80").mask, regular->render("a?").mask);
  // U+00E9 fits in one byte, so it must keep its own glyph and not turn into a question mark.
  EXPECT_NE(regular->render("\xC3\xA9").mask, regular->render("?").mask);
}

}  // namespace
