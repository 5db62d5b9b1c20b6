/*
 * Parses short palette texts and checks the colours that come out, or the exact error that each
 * bad text gives.
 */
#include "formats/pal.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using formats::pal::Palette;
using formats::pal::Rgb;

formats::Result<Palette> parse(std::string_view s) {
  return Palette::parse_jasc({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

TEST(Palette, ReadsEntriesAcrossAnyWhiteSpace) {
  // Tab, form feed, line ends and a leading plus sign are all accepted. With a count of 2, reading
  // stops after the sixth number, so the trailing words do no harm.
  auto p = parse("JASC-PAL\r\n0100\r\n2\r\n255 0\t0\n+0\f+255\n   0 trailing tokens 999\n");
  ASSERT_TRUE(p) << p.error().display();
  EXPECT_EQ(p->colours, (std::vector<Rgb>{{255, 0, 0}, {0, 255, 0}}));
  auto zero = parse("JASC-PAL x 0");
  ASSERT_TRUE(zero);
  EXPECT_TRUE(zero->colours.empty());
}

TEST(Palette, Errors) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Entries are numbered from 0: a count of 3 with two full triples fails at entry 2.
  // 18446744073709551616 is 2^64, one more than a 64-bit count can hold.
  const Case cases[] = {
      {"", "palette: missing JASC-PAL header"},
      {"jasc-pal 0100 1 0 0 0", "palette: missing JASC-PAL header"},
      {"JASC-PAL", "palette: bad colour count"},
      {"JASC-PAL 0100 -1", "palette: bad colour count"},
      {"JASC-PAL 0100 +", "palette: bad colour count"},
      {"JASC-PAL 0100 2x", "palette: bad colour count"},
      {"JASC-PAL 0100 18446744073709551616", "palette: bad colour count"},
      {"JASC-PAL 0100 3 255 0 0 +0 +255 0", "palette: bad entry 2"},
      {"JASC-PAL 0100 2 1 2 3 4 256 6", "palette: bad entry 1"},
      {"JASC-PAL 0100 1 1 + 3", "palette: bad entry 0"},
      {"JASC-PAL 0100 1 1 -2 3", "palette: bad entry 0"},
  };
  for (const auto& c : cases) {
    auto p = parse(c.text);
    ASSERT_FALSE(p) << c.text;
    EXPECT_EQ(p.error(), formats::Error::invalid(c.message)) << c.text;
  }
  // The largest 64-bit count is accepted as a count and fails at its entries.
  auto big = parse("JASC-PAL 0100 18446744073709551615 1 2 3");
  // The numbers 1 2 3 fill entry 0, so the text runs out at entry 1.
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().text, "palette: bad entry 1");
}

}  // namespace
