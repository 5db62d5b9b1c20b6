/*
 * Checks the weekly closing of a gang's books and the figures around it: campaign cost, tax,
 * hidden share, allowance, records and the test for standing in the race. A closing takes the
 * books plus the week's facts and returns a new set of books with the derived amounts, so the
 * tests read results from the returned value. The last test feeds the same kind of numbers through
 * the week module's own books type, which packs the accountant's facts into one word.
 */
#include "sim/gangs/books.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sim/core/divergence.hpp"
#include "sim/week/gang_week.hpp"

namespace {

namespace bk = sim::gangs::books;
using bk::GangBooks;
using bk::Standing;
using bk::WeekFacts;

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

// The cost is 90 / 10 = 9. Cash of exactly 9 still pays, leaving 0 and putting 9 in f_504. Cash of
// 5 is not touched, and left_race is set instead.
TEST(Books, CampaignPaidOrGivenUp) {
  struct Case {
    std::int32_t cash, want_cash, want_504;
    bool left;
  };
  const Case cases[] = {{5, 5, 0, true}, {9, 0, 9, false}, {100, 91, 9, false}};
  for (const Case& c : cases) {
    GangBooks b;
    b.cash = c.cash;
    WeekFacts f;
    f.running = 1;
    f.land_value = 90;
    f.divisor = 10;
    const auto s = bk::close_books(b, f);
    EXPECT_EQ(s.books.cash, c.want_cash) << c.cash;
    EXPECT_EQ(s.books.f_504, c.want_504) << c.cash;
    EXPECT_EQ(s.left_race != 0, c.left) << c.cash;
  }
  // Only running == 1 runs the campaign.
  GangBooks b;
  b.cash = 5;
  WeekFacts f;
  f.running = 2;
  f.land_value = 90;
  f.divisor = 10;
  EXPECT_EQ(bk::close_books(b, f).left_race, 0);
}

// For a human gang accountant_state decides whether tax is hidden, for a computer gang keeps_cut
// does. The allowance starts from the cash after the tax paid, less the wages: four fifths of it
// at level 1, half at level 0. The first case gives 10000 - 150 = 9850 and 4 * 9850 / 5 = 7880.
TEST(Books, TaxHiddenAndAllowance) {
  struct Case {
    const char* name;
    std::int32_t legal, illegal, wages;
    std::uint8_t computer, state, keeps, intelligence, level;
    std::int32_t tax, hidden, allowance;
  };
  // cash 10000 in every case
  const Case cases[] = {
      {"human with an accountant", 1000, 500, 0, 0, 0, 0, 128, 1, 300, 150, 4 * (10000 - 150) / 5},
      {"no accountant", 1000, 500, 0, 0, 2, 0, 128, 1, 300, 0, 4 * (10000 - 300) / 5},
      {"held accountant", 1000, 500, 0, 0, 1, 1, 128, 1, 300, 0, 4 * (10000 - 300) / 5},
      {"computer gang, no cut", 1000, 500, 0, 1, 0, 0, 128, 1, 300, 0, 4 * (10000 - 300) / 5},
      {"computer gang keeping a cut", 1000, 500, 0, 1, 0, 1, 128, 1, 300, 150, 4 * (10000 - 150) / 5},
      {"negative profit", 100, 0, 200, 0, 0, 0, 255, 0, 0, 0, (10000 - 200) / 2},
      {"level 0 halves", 1000, 500, 0, 0, 2, 0, 0, 0, 300, 0, (10000 - 300) / 2},
  };
  for (const Case& c : cases) {
    // The values are positional, with wages fourth and cash last, so a change in the field order
    // of GangBooks would change what these cases test.
    GangBooks b{c.legal, c.illegal, 0, c.wages, 0, 0, 0, 10000};
    WeekFacts f;
    f.computer_gang = c.computer;
    f.accountant_state = c.state;
    f.keeps_cut = c.keeps;
    f.intelligence = c.intelligence;
    f.level = c.level;
    const auto s = bk::close_books(b, f);
    EXPECT_EQ(s.tax, c.tax) << c.name;
    EXPECT_EQ(s.hidden, c.hidden) << c.name;
    EXPECT_EQ(s.tax_paid, c.tax - c.hidden) << c.name;
    // Wages reduce the allowance but not the cash: with wages of 200 and no tax the cash stays at
    // 10000.
    EXPECT_EQ(s.books.cash, 10000 - (c.tax - c.hidden)) << c.name;
    EXPECT_EQ(s.allowance, c.allowance) << c.name;
  }
}

// The bribes raise the wages to 4 + 6 = 10, so r is 10 - 17. The product comes before the
// division: 4 * -7 / 5 is -28 / 5 = -5, while -7 / 5 * 4 would give -4. At level 0, -7 / 2 gives
// -3.
TEST(Books, BribesJoinTheWagesAndTheAllowanceTruncatesTowardZero) {
  // r = cash - (f_500 + wages) = -7 after the bribes.
  struct Case {
    std::uint8_t level;
    std::int32_t allowance;
  };
  for (const Case c : {Case{1, -5}, Case{2, -5}, Case{0, -3}}) {
    GangBooks b;
    b.cash = 10;
    b.f_500 = 7;
    b.wages = 4;
    WeekFacts f;
    f.bribes_ran = 1;
    f.bribes_paid = 6;
    f.level = c.level;
    const auto s = bk::close_books(b, f);
    EXPECT_EQ(s.books.wages, 10);
    EXPECT_EQ(s.tax, 0);
    EXPECT_EQ(s.allowance, c.allowance) << int{c.level};
  }
}

// The result is quotient and remainder, truncated toward zero, so -7 / 2 gives -3 and -1. A
// divisor of 0 and MIN / -1, whose quotient does not fit in 32 bits, have no valid division; both
// give zeros and one note.
TEST(Books, CampaignCost) {
  struct Case {
    std::int32_t value, divisor;
    bk::CampaignCost want;
    bool noted;
  };
  const Case cases[] = {
      {90, 10, {9, 0}, false}, {-7, 2, {-3, -1}, false}, {MIN, -1, {0, 0}, true}, {90, 0, {0, 0}, true}};
  for (const Case& c : cases) {
    // The note counter may already hold earlier notes, so the difference is compared.
    const auto before = sim::core::divergence::count(bk::NOTE_DIVISOR);
    EXPECT_EQ(bk::campaign_cost(c.value, c.divisor), c.want) << c.value << "/" << c.divisor;
    EXPECT_EQ(sim::core::divergence::count(bk::NOTE_DIVISOR) - before, c.noted ? 1u : 0u);
  }
}

TEST(Books, CampaignLandValueSumsTheGridsBlocks) {
  // 3 x 2 blocks; the grid is 2 x 2 with bits 0 and 3 (1001 0000) set:
  // blocks (0, 0) and (1, 1); block (2, 0) lies outside the grid.
  std::vector<formats::save::city::Block> blocks(6);
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i].land_value = static_cast<std::uint8_t>(10 * (i + 1));
  blocks[4].b_69 = 9;  // only land_value counts
  const formats::save::objects::BitGrid grid{2, 2, formats::save::objects::GridBytes({0x90, 0xFF})};
  EXPECT_EQ(bk::campaign_land_value(blocks, 0, 6, 3, grid), 10u + 50u);
  // The range is half open over block indices. Block (1, 1) has index 1 * 3 + 1 = 4 and value 50,
  // so a start of 1 drops the 10 of block 0, and an end of 4 drops the 50.
  EXPECT_EQ(bk::campaign_land_value(blocks, 1, 6, 3, grid), 50u);
  EXPECT_EQ(bk::campaign_land_value(blocks, 0, 4, 3, grid), 10u);
}

// The last two arguments are added and the sum is returned, here 200 + 150 = 350, even when it
// sets no record. A lower figure leaves its record as it was.
TEST(Books, RecordsRiseOnTheirOwn) {
  bk::Records r{5, 20, 1000, 300};
  EXPECT_EQ(r.update(7, 10, 900, 200, 150), 350);
  EXPECT_EQ(r, (bk::Records{7, 20, 1000, 350}));
  EXPECT_EQ(r.update(-1, 30, -5, -10, 0), -10);
  EXPECT_EQ(r, (bk::Records{7, 30, 1000, 350}));
}

// Against others, the gang needs the smallest size among them and a fifth of their largest
// holdings and cash: here 10, 40 / 5 = 8 and 20000 / 5 = 4000. The cash threshold is returned even
// on failure, and is 0 when there are no others.
TEST(Books, QualifiesAgainstTheOthers) {
  struct Case {
    const char* name;
    Standing own;
    std::vector<Standing> others;
    bool ok;
    std::int32_t cash5;
  };
  const std::vector<Standing> two = {{10, 5, 3000}, {50, 40, 20000}};
  const Case cases[] = {
      {"alone and small", {9999, 10000, 5000}, {}, false, 0},
      {"alone and big enough", {10000, 10000, 100000000}, {}, true, 0},
      {"cash 1999 never", {10000, 10000, 1999}, {}, false, 0},
      {"stands up to two", {10, 8, 4000}, two, true, 4000},
      {"below the smallest size", {9, 8, 4000}, two, false, 4000},
      {"below a fifth of the largest holdings", {10, 7, 4000}, two, false, 4000},
      {"below a fifth of the largest cash", {10, 8, 3999}, two, false, 4000},
      {"the others' negative cash leaves the largest at 0", {1, 1, 2000}, {{1, 1, -10}}, true, 0},
  };
  for (const Case& c : cases) {
    const auto [ok, cash5] = bk::qualifies(c.own, c.others);
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(cash5, c.cash5) << c.name;
  }
}

// The low byte of the word is 1 and the high byte 128, which makes this the earlier case of a
// computer gang keeping a cut, with the same 300 and 150.
TEST(Books, TheWeeksCloseBooksReadsTheAccountantWord) {
  sim::week::Books b{1000, 500, 0, 0, 0, 0, 0, 10000};
  sim::week::BookFigures f;
  f.human = false;
  f.difficulty_class = 1;
  f.accountant_flag = 0;
  f.accountant_word = 1 + 256 * 128;  // keeps a cut, intelligence 128
  const auto s = sim::week::close_books(b, f);
  EXPECT_EQ(s.tax, 300u);
  EXPECT_EQ(s.cut, 150u);
  EXPECT_EQ(s.tax_paid, 150u);
  EXPECT_EQ(s.books.cash, 9850u);
  EXPECT_EQ(s.allowance, 4u * 9850u / 5u);
  EXPECT_FALSE(s.drop_out);
}

}  // namespace
