/*
 * Checks the election rules apart from the map: choosing a winner, turning votes into percentages,
 * keeping the candidate record and stepping its week. Places are numbered from 1, with the two
 * civic candidates first and the gang entries after them, so entry 0 is place 3. The arithmetic
 * tests also cover divisors that are zero or wrap, where a fixed result and a counted note are
 * expected. The record tests build their elections with record() and compare the fields after each
 * operation.
 */
#include "sim/law/election/election.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "sim/core/divergence.hpp"

namespace {

namespace el = sim::law::election;
using el::Shares;

TEST(ElectionWinner, RuleOverTheFirstPlaces) {
  struct Case {
    Shares s;
    std::uint8_t n;
    bool won;
    std::uint8_t leader;
  };
  // A place leads only with a share above 0 and above those before it, so ties go to the earlier
  // place. With {-1, 0} nothing exceeds 0 and place 1 is reported without a win. In the last row
  // the 99 lies beyond the four counted places and is ignored.
  for (const Case& c : {Case{{0, 0, 5}, 3, true, 3}, Case{{-1, 0}, 2, false, 1}, Case{{}, 0, false, 0},
                        Case{{7}, 1, true, 1}, Case{{0}, 1, false, 1}, Case{{30, 30, 40}, 3, true, 3},
                        Case{{40, 40}, 2, true, 1}, Case{{0, 0}, 2, false, 1}, Case{{5, 9, 9, 1, 0, 99}, 4, true, 2}}) {
    const auto [won, leader] = el::winner(c.s, c.n);
    EXPECT_EQ(won, c.won) << int(c.n) << " " << c.s[0];
    EXPECT_EQ(leader, c.leader) << int(c.n) << " " << c.s[0];
  }
}

TEST(ElectionArithmetic, PercentCivilianAndTwoCandidateSplits) {
  // Each share is truncated to 33, and the missing point goes to the first place.
  EXPECT_EQ(el::to_percent({1, 1, 1, 0, 0, 0}, 3), (Shares{34, 33, 33, 0, 0, 0}));
  EXPECT_EQ(el::to_percent({50, 30, 20, 0, 0, 0}, 100), (Shares{50, 30, 20, 0, 0, 0}));
  EXPECT_EQ(el::to_percent({60, 60, 0, 0, 0, 0}, 100), (Shares{60, 60, 0, 0, 0, 0}));  // no correction above 100

  // 100 is raised to 500 votes before the split.
  EXPECT_EQ(el::civilian_votes(100, 0, 0), std::make_pair(250, 250));
  // The weights are 4 / 4 + 1 = 2 and 0 / 4 + 1 = 1. The first candidate gets the other's part,
  // 1000 x 1 / 3 = 333, and the second gets the remainder.
  EXPECT_EQ(el::civilian_votes(1000, 4, 0), std::make_pair(333, 667));

  const std::array<std::int32_t, 8> none{};
  const std::array<std::uint8_t, 8> neutral{128, 128, 128, 128, 128, 128, 128, 128};
  EXPECT_EQ(el::two_candidate_shares(3, none, neutral), std::make_pair(66, 34));
  EXPECT_EQ(el::two_candidate_shares(0, none, neutral), std::make_pair(0, 100));
  // One gang of 10 blocks with byte 0: all to the first candidate; 256 - 255 = 1 of 256 to it.
  EXPECT_EQ(el::two_candidate_shares(0, {10}, {0}), std::make_pair(100, 0));
  EXPECT_EQ(el::two_candidate_shares(0, {10}, {255}), std::make_pair(0, 100));
}

TEST(ElectionArithmetic, DivisionsWithoutVotesGiveZeroAndANote) {
  struct Case {
    const char* what;
    std::function<void()> run;
  };
  const std::array<std::int32_t, 8> wraps{1 << 24, 0, 0, 0, 0, 0, 0, 0};  // x 256 wraps to 0
  // A division that cannot be done counts as 0, after which the usual correction applies:
  // to_percent gives the first place all 100 points, while the pair functions leave everything to
  // the second. For civilian_votes, -8 / 4 + 1 = -1 and the other weight 1 add up to 0.
  for (const Case& c : {
           Case{"total 0", [] { EXPECT_EQ(el::to_percent({5, 1, 0, 0, 0, 0}, 0), (Shares{100, 0, 0, 0, 0, 0})); }},
           // 2^29 x 100 wraps to the smallest value.
           Case{"smallest by -1", [] { EXPECT_EQ(el::to_percent({1 << 29, 0, 0, 0, 0, 0}, -1), (Shares{100, 0, 0, 0, 0, 0})); }},
           Case{"divisor wraps", [&] { EXPECT_EQ(el::two_candidate_shares(0, wraps, {}), std::make_pair(0, 100)); }},
           Case{"civilian divisor 0", [] { EXPECT_EQ(el::civilian_votes(500, -8, 0), std::make_pair(0, 500)); }},
       }) {
    // The counter is shared beyond this test, so only its growth is checked, not its value.
    const auto before = sim::core::divergence::count(el::NOTE_NO_VOTES);
    c.run();
    EXPECT_GT(sim::core::divergence::count(el::NOTE_NO_VOTES), before) << c.what;
  }
}

// Builds a record with both civic candidates present and the gangs in entries 0 upwards. Callers
// here pass at most four gangs, and count covers civic candidates and gangs together.
el::Election record(std::initializer_list<std::uint8_t> gangs) {
  el::Election e;
  e.civic = {el::Civic{1, 10}, el::Civic{1, 11}};
  std::size_t k = 0;
  for (const auto g : gangs) e.entries[k++] = {1, g};
  e.count = static_cast<std::uint8_t>(2 + gangs.size());
  return e;
}

TEST(ElectionRecord, CandidateRecountAndWithdraw) {
  auto e = record({4, 2, 7, 5});
  // Gang 2 is in entry 1, so its place is 2 + 1 + 1 = 4. A gang that is not found still comes with
  // a number, here 6, so the flag has to be read first.
  EXPECT_EQ(e.is_candidate(2), std::make_pair(true, std::uint8_t{4}));
  EXPECT_EQ(e.is_candidate(5), std::make_pair(true, std::uint8_t{6}));
  EXPECT_EQ(e.is_candidate(1), std::make_pair(false, std::uint8_t{6}));
  e.civic[1].present = 0;
  EXPECT_EQ(e.recount(), 1u);
  EXPECT_EQ(e.count, 5);

  struct Case {
    const char* what;
    el::Election before;
    std::uint8_t gang;
    std::array<std::uint8_t, 4> present;
    std::array<std::uint8_t, 3> gangs;  // entries 0 to 2 afterwards
    std::uint8_t count;
  };
  auto five = record({4, 2, 7});
  // Only entries up to count - 3 are searched, and later ones move down over the gap. Removing the
  // last one clears just its present mark: gang 7 can still be read in entry 2 afterwards. With
  // count 2 there are only civic candidates and nothing changes.
  for (const Case& c : {
           Case{"middle closes up", record({4, 2, 7, 5}), 2, {1, 1, 1, 0}, {4, 7, 5}, 5},
           Case{"entry 3 not searched at count 5", five, 9, {1, 1, 1, 0}, {4, 2, 7}, 5},
           Case{"last searched entry", five, 7, {1, 1, 0, 0}, {4, 2, 7}, 4},
           Case{"below 3 nothing", record({}), 4, {0, 0, 0, 0}, {0, 0, 0}, 2},
       }) {
    auto r = c.before;
    r.withdraw(c.gang);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(r.entries[k].present, c.present[k]) << c.what << k;
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(r.entries[k].gang, c.gangs[k]) << c.what << k;
    EXPECT_EQ(r.count, c.count) << c.what;
  }
  // A gang in entry 3 while count is 5 (entries beyond count - 3 unsearched).
  auto odd = record({4, 2, 7});
  odd.entries[3] = {1, 9};
  const auto kept = odd;
  odd.withdraw(9);
  // Entry 3 is marked present, but count 5 ends the search at entry 2, so the whole record stays
  // equal.
  EXPECT_EQ(odd, kept);
}

TEST(ElectionRecord, WeekStepCountsDecidesAndClears) {
  struct Case {
    const char* what;
    std::uint8_t week;
    bool flag;
    Shares shares;
    std::uint8_t code;
    std::optional<std::uint8_t> slot;
    std::uint8_t week_after;
  };
  // A set flag uses up one step: the week is not advanced, but the flag is cleared and the
  // decision for week 6 still runs. Code 1 comes with the winning place, code 2 means the record
  // was reset. Without a winner the code is 0, yet the slot still names the leader, place 1. Week
  // 255 advances to 0 without counting as a reset.
  for (const Case& c : {
           Case{"no race", 0, false, {}, 0, std::nullopt, 0},
           Case{"flag: not counted", 1, true, {}, 0, std::nullopt, 1},
           Case{"counted", 4, false, {}, 0, std::nullopt, 5},
           Case{"week 6 decides", 5, false, {10, 20, 5}, 1, 2, 6},
           Case{"flag set at 6 decides without counting", 6, true, {10, 20, 5}, 1, 2, 6},
           Case{"no winner", 5, false, {0, 0, 0}, 0, 1, 6},
           Case{"week 7 clears", 6, false, {10, 20, 5}, 2, std::nullopt, 0},
           Case{"255 wraps to 0", 255, false, {}, 0, std::nullopt, 0},
       }) {
    auto e = record({1});
    e.week = c.week;
    e.flag_bit = c.flag;
    e.shares = c.shares;
    const auto [code, slot] = e.week_step();
    EXPECT_EQ(code, c.code) << c.what;
    EXPECT_EQ(slot, c.slot) << c.what;
    EXPECT_EQ(e.week, c.week_after) << c.what;
    EXPECT_EQ(e.flag_bit, 0) << c.what;
    if (c.code == 2) {
      EXPECT_EQ(e, el::Election{}) << c.what;
    }
  }
}

}  // namespace
