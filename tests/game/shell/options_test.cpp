/*
 * Checks how command-line text becomes values: looking an option up in the argument list, reading
 * one number, and cutting a text in two at its comma. Text that does not parse gives std::nullopt,
 * not a partial or clamped value.
 */
#include "game/shell/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lookup returns the raw text after the first match, so "12x" comes back although a later
// --seed holds a good number. --png stands last and has no value, yet present still finds it.
TEST(Options, ValueLookupTakesTheFirstOccurrenceAndNeedsAFollowingArgument) {
  std::vector<std::string> args = {"tolvane", "--seed", "12x", "--seed", "+12", "--png"};
  EXPECT_EQ(game::shell::arg(args, "--seed"), "12x");
  EXPECT_EQ(game::shell::arg(args, "--png"), std::nullopt);
  EXPECT_EQ(game::shell::arg(args, "--PNG"), std::nullopt);
  EXPECT_TRUE(game::shell::present(args, "--png"));
  EXPECT_FALSE(game::shell::present(args, "--PNG"));
  EXPECT_TRUE(game::shell::present(args, "tolvane"));
}

TEST(Options, NumbersArePlainDecimalsWithAnOptionalSign) {
  EXPECT_EQ(game::shell::number<std::uint32_t>("+12"), 12u);
  EXPECT_EQ(game::shell::number<std::uint32_t>("12x"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::uint32_t>("-1"), std::nullopt);
  // 2^32, one past the largest uint32: refused, not wrapped to 0.
  EXPECT_EQ(game::shell::number<std::uint32_t>("4294967296"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::uint8_t>("255"), 255);
  EXPECT_EQ(game::shell::number<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::int32_t>("-7"), -7);
  EXPECT_EQ(game::shell::number<std::int32_t>("+-7"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::int32_t>("-"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::int32_t>("+"), std::nullopt);
  EXPECT_EQ(game::shell::number<std::int32_t>(""), std::nullopt);
  EXPECT_EQ(game::shell::number<std::int32_t>(" 7"), std::nullopt);
}

TEST(Options, PairsCutAtTheFirstComma) {
  using P = std::optional<std::pair<std::int32_t, std::int32_t>>;
  EXPECT_EQ(game::shell::pair("3,4"), P({3, 4}));
  // Spaces around either half are accepted here, though number refuses " 7".
  EXPECT_EQ(game::shell::pair(" 3 , 4 "), P({3, 4}));
  EXPECT_EQ(game::shell::pair("-3,+4"), P({-3, 4}));
  EXPECT_EQ(game::shell::pair("3,4,5"), std::nullopt);
  EXPECT_EQ(game::shell::pair("3"), std::nullopt);
  EXPECT_EQ(game::shell::pair(",4"), std::nullopt);
}

}  // namespace
