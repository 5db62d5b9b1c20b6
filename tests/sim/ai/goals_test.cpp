/*
 * Checks the goal queries one at a time with exact figures: purchases, target and strategy
 * choices, searches and gang bits. Where a query draws random numbers, the test picks a generator
 * state whose next draws are known and then checks both the answer and the number of draws. The
 * draw count matters as much as the answer, because one draw more or less shifts every later
 * result from the same generator. Several queries take a switch, and both of its settings are
 * covered.
 */
#include "sim/ai/goals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "sim/core/rng.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

namespace g = sim::ai::goals;
using sim::core::rng::GameRng;

// The state whose next draws answer the given remainders (searched from 1).
GameRng rng_with(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> mods) {
  // The search ends only if some state fits, so each wanted remainder must be smaller than its
  // modulus.
  for (std::uint32_t s = 1;; ++s) {
    GameRng r{s};
    bool ok = true;
    for (const auto& [m, want] : mods)
      if (r.next() % m != want) {
        ok = false;
        break;
      }
    // r has already used up the draws it was tested on, so a new generator from the same state is
    // returned, with its count at 0.
    if (ok) return GameRng{s};
  }
}

TEST(GoalQueries, VehicleChoiceDrawsOnlyWhenTheDearCarIsAffordable) {
  struct Row {
    std::int32_t a;
    bool draws;
  };
  for (const Row& row : {Row{4999, false}, Row{5000, true}}) {
    GameRng rng{77};
    const GameRng before = rng;
    const auto c = g::buy_vehicle(row.a, 3000, 0, 5000, rng);
    // 4999 is one short of 5000 and draws nothing; 5000 itself is enough. When a draw is made the
    // outcome depends on it, so only the count is checked.
    EXPECT_EQ(rng.drawn - before.drawn, row.draws ? 1u : 0u) << row.a;
    if (!row.draws) {
      EXPECT_EQ(c, (g::VehicleChoice{false, false, 3000}));
    }
  }
  GameRng rng{77};
  EXPECT_EQ(g::buy_vehicle(2999, 3000, 0, 5000, rng), (g::VehicleChoice{true, false, 5000}));
}

TEST(GoalQueries, WeaponPurchase) {
  const g::Prices q = {3000, 2000, 750, 750, 100};
  struct Row {
    g::Stocks stocks;
    std::int32_t wanted, money;
    bool fix;
    g::WeaponBuy out;
    g::Stocks after;
    std::int32_t money_after, second_after;
  };
  // In the third row the 20 missing weapons would cost 2000. The 1050 at hand buys 10 of them for
  // 1000, leaving 50, yet the answer still carries the full 2000.
  const Row rows[] = {
      // A shortfall of 5 at 100 each, affordable: stocks change only with the switch on.
      {{0, 0, 0, 1, 0}, 6, 1000, false, {1, 500}, {0, 0, 0, 1, 0}, 500, 9500},
      {{0, 0, 0, 1, 0}, 6, 1000, true, {1, 500}, {0, 0, 0, 6, 0}, 500, 9500},
      // Not enough for the shortfall: what the money buys is spent all the same.
      {{0, 0, 0, 0, 0}, 20, 1050, false, {2, 2000}, {0, 0, 0, 0, 0}, 50, 9000},
      {{0, 0, 0, 0, 0}, 20, 1050, true, {2, 2000}, {0, 0, 0, 10, 0}, 50, 9000},
      // No shortfall, few heavy weapons: two of the cheapest kind at 2 x 750.
      {{0, 2, 0, 0, 1}, 3, 5000, false, {1, std::nullopt}, {0, 2, 0, 2, 1}, 3500, 8500},
      // Not enough money for the pair: nothing.
      {{0, 2, 0, 0, 1}, 3, 1500, false, {0, std::nullopt}, {0, 2, 0, 0, 1}, 1500, 10000},
  };
  for (const Row& row : rows) {
    g::Stocks s = row.stocks;
    // Both sums are changed in place and fall by the same amount: in the first row 1000 becomes
    // 500 and 10000 becomes 9500. The last row has exactly 2 x 750 and still buys nothing, so the
    // money must exceed the price.
    std::int32_t m = row.money, n = 10000;
    EXPECT_EQ(g::buy_weapons(s, row.wanted, m, n, q, row.fix), row.out) << row.wanted;
    EXPECT_EQ(s, row.after);
    EXPECT_EQ(m, row.money_after);
    EXPECT_EQ(n, row.second_after);
  }
}

TEST(GoalQueries, HeadquartersCompromised) {
  GameRng rng{5};
  EXPECT_TRUE(g::hq_compromised(1, 0, 1, rng));
  EXPECT_FALSE(g::hq_compromised(0, 0, 2, rng));
  // Covers both calls above: neither reached the draw.
  EXPECT_EQ(rng.drawn, 0u);
  GameRng hit = rng_with({{20, 0}});
  EXPECT_TRUE(g::hq_compromised(0, 0, 1, hit));
  EXPECT_EQ(hit.drawn, 1u);
}

TEST(GoalQueries, TakeOverTargetHighestOfTheMarked) {
  // Seen from 0, entries 1 and 3 tie at 5 in b and the lower index wins. An entry with 0 in c
  // cannot be chosen.
  const std::vector<std::uint8_t> a = {0, 0, 1, 0}, b = {9, 5, 9, 5}, c = {1, 1, 1, 1};
  EXPECT_EQ(g::take_over_target(0, a, b, c, 4), 1u);  // 0 is own, 2 is marked 1 in A
  EXPECT_EQ(g::take_over_target(3, a, b, c, 4), 0u);
  // Only entry 0 passes c here, and that is the caller's own, so there is no target.
  EXPECT_EQ(g::take_over_target(0, a, b, std::vector<std::uint8_t>{1, 0, 0, 0}, 4), std::nullopt);
}

TEST(GoalQueries, AttackStrategiesDrawsAndTables) {
  // c = 0, e = 4, switch off: two dropped draws, then T2.
  GameRng r = rng_with({{1, 0}, {1, 0}, {10, 2}});
  // Any number modulo 1 is 0, so the two {1, 0} pairs accept whatever is drawn and only the third
  // draw is fixed. The state is kept to show that it moved exactly three steps.
  const std::uint32_t start = r.state;
  EXPECT_EQ(g::attack_strategies(0, 4, r, false), (std::vector<std::uint8_t>{2, 1}));
  EXPECT_EQ(r.drawn, 3u);
  EXPECT_EQ(r.state, plans_fx::after_draws(start, 3));
  // The same with the switch on: one draw into T1 (0, 0, 0, 1, 1, 1, 2, 2, 3, 4).
  GameRng on = rng_with({{10, 9}});
  // Remainder 9 picks the last entry of T1, which is 4, and the second strategy is the one below
  // it. From 0, as in the next case, the second is 1.
  EXPECT_EQ(g::attack_strategies(0, 4, on, true), (std::vector<std::uint8_t>{4, 3}));
  EXPECT_EQ(on.drawn, 1u);
  GameRng zero = rng_with({{10, 0}});
  EXPECT_EQ(g::attack_strategies(1, 4, zero, true), (std::vector<std::uint8_t>{0, 1}));
  GameRng none{3};
  EXPECT_EQ(g::attack_strategies(1, 7, none, false), (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(none.drawn, 0u);
}

TEST(GoalQueries, InformationSearch) {
  EXPECT_EQ(g::info_search_budget(1000, 0), (g::SearchBudget{9, 0}));
  // The first figure is 4821; less 1000 and 2 x 1908 it leaves the 5 returned as the rest.
  EXPECT_EQ(g::info_search_budget(1000 + 2 * 1908 + 5, 1), (g::SearchBudget{18, 5}));
  GameRng r = rng_with({{100, 0}, {100, 99}});
  // The remainders 0 and 99 push the centre past both edges, so it is held at 0 and 159.
  EXPECT_EQ(g::info_search_centre(10, 150, r), (std::pair<std::int32_t, std::int32_t>{0, 159}));
  EXPECT_EQ(r.drawn, 2u);
  GameRng in = rng_with({{100, 99}, {100, 99}});
  // The largest remainder, 99, gives 4 + 15 = 19 on both axes.
  EXPECT_EQ(g::info_search_centre_in(4, 4, 15, 15, in), (std::pair<std::int32_t, std::int32_t>{19, 19}));
}

TEST(GoalQueries, RecruitKnownRuns) {
  GameRng r{9};
  EXPECT_FALSE(g::recruit_known_runs(5, 5, r));
  EXPECT_EQ(r.drawn, 0u);
  GameRng six = rng_with({{8, 0}});
  EXPECT_TRUE(g::recruit_known_runs(1, 6, six));
  EXPECT_EQ(six.drawn, 1u);
}

TEST(GoalQueries, RobberyPicksRunOutOfItems) {
  for (const bool fix : {false, true}) {
    GameRng r{4242};
    // Eight picks are wanted from three items, so the items run out after three draws. With the
    // switch off there is then no result at all; with it on, the three picks made are returned.
    const auto picks = g::rob_business_picks(3, 8, r, fix);
    EXPECT_EQ(r.drawn, 3u);
    if (!fix) {
      EXPECT_EQ(picks, std::nullopt);
    } else {
      ASSERT_TRUE(picks);
      // The order of the picks depends on the draws, so only the set is compared.
      auto sorted = *picks;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(sorted, (std::vector<std::uint32_t>{0, 1, 2}));
    }
  }
  GameRng r{1};
  // An empty list, unlike the missing result above: nothing ran out.
  EXPECT_EQ(g::rob_business_picks(5, 1, r, false), std::vector<std::uint32_t>{});
  EXPECT_EQ(r.drawn, 0u);
}

TEST(GoalQueries, GainMoneyAttempts) {
  std::array<std::uint8_t, 61> present{};
  EXPECT_EQ(g::gain_money_attempts(0, 2000, 2000, present), std::nullopt);
  // At 2000 kind 6 is left out of both passes; with 2001 it is first tried.
  EXPECT_EQ(*g::gain_money_attempts(1, 2000, 0, present),
            (std::vector<std::uint8_t>{4, 15, 12, 9, 10, 4, 15, 12, 9, 10, 19}));
  // The mark removes kind 15 from the first pass only: 6, 4, 12, 9, 10, then 4, 15, 12, 9, 10 with
  // 15 back in, then the closing 19.
  present[15] = 1;
  EXPECT_EQ(*g::gain_money_attempts(1, 2001, 0, present),
            (std::vector<std::uint8_t>{6, 4, 12, 9, 10, 4, 15, 12, 9, 10, 19}));
}

TEST(GoalQueries, OfficialsWantThePoliceChief) {
  // Having the highest value is neither needed nor enough: 150 against 500 passes here, while -70
  // against -90 fails below.
  EXPECT_TRUE(g::officials_wants_police_chief(std::vector<std::int32_t>{150, 500, 500, 500}, 0, 1));
  EXPECT_TRUE(g::officials_wants_police_chief(std::vector<std::int32_t>{1, -5, -5, -5}, 0, 1));
  EXPECT_FALSE(g::officials_wants_police_chief(std::vector<std::int32_t>{1, -5, -5, 9}, 0, 1));
  EXPECT_FALSE(g::officials_wants_police_chief(std::vector<std::int32_t>{-70, -90, -90, -90}, 0, 1));
}

TEST(GoalQueries, TileGangBits) {
  sim::world::World w = plans_fx::city_of(2, 2);
  EXPECT_EQ(g::tile_gang_bits_at(w, 1, 1, 0x10, 2, false), 0x10);
  // With the switch on, each gang has two bits, shifted down: for gang 2, 0x10 >> 4 is 1.
  EXPECT_EQ(g::tile_gang_bits_at(w, 1, 1, 0x10, 2, true), 1);
  w.wide_bits.tile_attack_marks[0 << 5 | 6] = 0x0C;  // block 0, tile (1, 1)
  // Gangs from 4 up are read from the wide marks instead, counted from gang 4: for gang 5, 0x0C >>
  // 2 is 3.
  EXPECT_EQ(g::tile_gang_bits_at(w, 1, 1, 0, 5, true), 3);
  EXPECT_EQ(g::tile_gang_bits_at(w, -1, 1, 0, 5, true), 0);
  // Gang 8 is past the last slot and reads 0, as does a tile off the map.
  EXPECT_EQ(g::tile_gang_bits_at(w, 1, 1, 0, 8, true), 0);
}

}  // namespace
