/*
 * Checks the economy's arithmetic rules one at a time on plain numbers, with no world behind them.
 * The inputs sit where results change: caps, band edges, values cut to a byte or to 16 bits,
 * 32-bit overflow and table ends. carry_over and run_pass also write to arguments passed by
 * reference, so their tests look at those after the call.
 */
#include "sim/economy/rules.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

namespace r = sim::economy::rules;
using Out = std::vector<std::pair<std::size_t, std::int32_t>>;

TEST(EconomyRules, SecurityCountsGuardsUpTo15) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> entries(20, {29, 0x23});  // owner 3
  EXPECT_EQ(r::security(3, entries), 15);
  // No entry has 15 in its owner byte, yet owner 15 gets two, so that owner is not matched by the
  // byte as owner 3 is.
  entries = {{17, 0}, {20, 0}, {21, 0}, {28, 0x03}, {31, 0x04}};
  EXPECT_EQ(r::security(15, entries), 2);
  EXPECT_EQ(r::security(3, entries), 1);
}

TEST(EconomyRules, IllegalCosts) {
  struct Case {
    std::uint8_t mode;
    std::int32_t flag;
    std::uint32_t base, extra;
    std::int32_t check;
    std::int16_t level;
    std::vector<std::uint8_t> percent;
    std::int64_t cost;
  };
  // In the first row the extra 0x150 is cut to 0x50, or 80, and (200 + 80) x 50 / 100 = 140. In
  // the second, level 5 runs past the two percentages and takes 20, so 200 x 20 / 100 = 40. Modes
  // 0 and 3 are given no percentages and return the plain sum.
  const std::vector<Case> cases = {
      {2, 0, 200, 0x150, 0, 0, {50}, 140},         // level 0 counts as 1; the extra's low byte
      {1, 0, 200, 0x50, 1, 5, {10, 20}, 40},       // check bits: no extra; the last entry
      {1, 0, 0xFFFF, 0, 0, 1, {100}, -1},          // the base cost is signed 16-bit
      {0, 0x100, 200, 7, 0, 0, {}, 0},             // mode 0 with a low byte of 0
      {0, 1, 200, 7, 0, 0, {}, 207},
      {3, 0, 200, 7, 4, 0, {}, 200},
  };
  for (const Case& c : cases)
    EXPECT_EQ(r::illegal_costs(c.mode, c.flag, c.base, c.extra, c.check, c.level, c.percent), c.cost) << +c.mode;
}

TEST(EconomyRules, SheetOrderByColumn) {
  std::vector<r::SheetRow> rows = {
      {100, 0, 0, 0, 0, 0, 2, 3, 1},  // profit 100
      {0, 0, 0, 50, 20, 30, 8, 1, 2},  // profit -100, largest costs
      {10, 0, 0, 0, 0, 0, 0, 1, 1},   // profit 10
  };
  auto order = [&](std::uint32_t column, bool ascending) {
    std::vector<r::SheetRow> v = rows;
    std::stable_sort(v.begin(), v.end(),
                     [&](const auto& a, const auto& b) { return r::sheet_before(a, b, column, ascending); });
    std::vector<std::int16_t> xs;
    // Folds the place into one number to name a row: x 3, y 1 becomes 31. This needs y below 10.
    for (const auto& row : v) xs.push_back(static_cast<std::int16_t>(row.x * 10 + row.y));
    return xs;
  };
  EXPECT_EQ(order(6, true), (std::vector<std::int16_t>{12, 11, 31}));
  EXPECT_EQ(order(0, false), (std::vector<std::int16_t>{11, 12, 31}));  // inverted: ascending by place
  // The numbers in the rank field are 2, 8 and 0, but the row with 0 sorts ahead of the row with
  // 2, so the field is not compared as it stands.
  EXPECT_EQ(order(7, true), (std::vector<std::int16_t>{12, 11, 31}));   // inverted: by rank 6, 2, 0 downwards
}

TEST(EconomyRules, SaleIncomeBands) {
  // The band's percentage applies to the whole amount, not just the part above the edge, so 701 at
  // 85 percent brings less than 700 at 90. The result is cut to a whole number: 595.85 becomes
  // 595.
  EXPECT_EQ(r::sale_income(700, 0, 0), 630);
  EXPECT_EQ(r::sale_income(701, 0, 0), 595);
  EXPECT_EQ(r::sale_income(0, 100, 25), 90 * 2 + 90 * 2);
  EXPECT_EQ(r::sale_income(6000, 0, 0), 50 * 60);
  EXPECT_EQ(r::sale_factor(5500), 60);
  EXPECT_EQ(r::sale_factor(5501), 50);
}

TEST(EconomyRules, CarryOverWraps) {
  // The sum has to wrap from the largest value to the smallest. Plain signed addition would be
  // undefined here in C++.
  std::array<std::int32_t, 6> totals{std::numeric_limits<std::int32_t>::max(), 1, 2, 3, 4, 5};
  r::carry_over({1, 1, 1, 1, 1, -5}, totals);
  EXPECT_EQ(totals, (std::array<std::int32_t, 6>{std::numeric_limits<std::int32_t>::min(), 2, 3, 4, 5, 0}));
}

TEST(EconomyRules, RunPass) {
  struct Case {
    const char* name;
    r::PassRule rule;
    std::vector<r::PassEntry> entries;
    std::int32_t amount, spare;
    Out out;
    std::int32_t amount_after, spare_after;
    std::size_t notes;
  };
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  // A marked entry sets the amount, and in modes 1 and 2 unmarked ones after it repeat that. In
  // the mode 2 row, 9 / 2 gives 4 and the spare unit makes it 5, used twice; the marked 0 then
  // resets the amount, so the last two entries yield nothing. Division by 0, and -2^31 / -1, whose
  // result does not fit in 32 bits, give a note and no output.
  const std::vector<Case> cases = {
      {"mode 1", {1, 1, 1}, {{5, 1}, {0, 0}, {7, 1}}, 0, 0, {{0, 5}, {1, 5}, {2, 7}}, 7, 0, 0},
      {"mode 2 repeats for unmarked", {2, 1, 2}, {{9, 1}, {3, 0}, {0, 1}, {4, 0}}, 0, 1, {{0, 5}, {1, 5}}, 0, 0, 0},
      {"mode 0 first takes the carried amount", {0, 1, 1}, {{5, 0}, {4, 1}, {6, 0}}, 3, 0, {{0, 3}, {1, 4}}, 0, 0, 0},
      {"mode 0 with spare units", {0, 1, 3}, {{3, 1}, {1, 1}, {1, 1}}, 0, 1, {{0, 2}}, 0, 0, 0},
      {"denominator 0", {2, 1, 0}, {{5, 1}}, 0, 0, {}, 0, 0, 1},
      {"-2^31 / -1", {2, 1, -1}, {{min, 1}}, 0, 0, {}, 0, 0, 1},
      {"empty", {1, 1, 1}, {}, 4, 0, {}, 4, 0, 0},
  };
  for (const Case& c : cases) {
    std::int32_t amount = c.amount, spare = c.spare;
    std::vector<std::string> notes;
    const Out out = r::run_pass(c.rule, c.entries, amount, spare, notes);
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_EQ(amount, c.amount_after) << c.name;
    EXPECT_EQ(spare, c.spare_after) << c.name;
    EXPECT_EQ(notes.size(), c.notes) << c.name;
  }
}

TEST(EconomyRules, MarketValueOfAnIllegalKind) {
  // Rows of three: 10 20 30 / 40 50 60, and a short third row.
  const std::vector<std::uint32_t> table = {10, 20, 30, 40, 50, 60, 70};
  struct Case {
    const char* name;
    std::uint16_t counter;
    std::uint8_t multiplier;
    std::int32_t count;
    std::uint32_t width, height;
    bool scaled;
    std::uint32_t value;
  };
  // The index is multiplier x count plus the businesses, counter / 64, held to the last column.
  // For 64 x 9 that is 1 x 3 + 2 = 5, value 60. With a count of 1 the column is 0 and the
  // multiplier alone picks the entry. The scaled large city divides 4 businesses by 4, giving
  // index 3 + 1 and value 50.
  const std::vector<Case> cases = {
      {"no market count", 64, 0, 0, 40, 32, false, 0},
      {"negative market count", 64, 0, -3, 40, 32, false, 0},
      {"one business", 64, 0, 3, 40, 32, false, 20},
      {"counter below a business", 63, 1, 3, 40, 32, false, 40},
      {"more businesses than the row", 64 * 9, 1, 3, 40, 32, false, 60},
      {"count of 1 reads the multiplier", 64 * 5, 2, 1, 40, 32, false, 30},
      {"past the table", 64 * 2, 2, 3, 40, 32, false, 0},
      {"large city scaled", 64 * 4, 1, 3, 80, 64, true, 50},  // area 5120: g / 4
      {"large city unscaled", 64 * 4, 1, 3, 80, 64, false, 60},
      {"wide but small area", 64 * 4, 1, 3, 41, 32, true, 60},  // area 1312
  };
  for (const Case& c : cases)
    EXPECT_EQ(r::market_illegal({c.counter, c.multiplier, c.count, table, c.width, c.height, c.scaled}), c.value)
        << c.name;
}

}  // namespace
