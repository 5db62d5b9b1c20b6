#include "sim/economy/drift.hpp"

#include <gtest/gtest.h>

#include "sim/support/rules_fx.hpp"

namespace {

using namespace rules_fx;

sim::world::World drift_world() {
  sim::world::World wd;
  auto& e = wd.game.economy;
  e.businesses.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    e.businesses[i].capacity = 100 + static_cast<std::uint32_t>(i);
    e.businesses[i].capacity_a = 10;
    e.businesses[i].capacity_b = 20;
    e.businesses[i].drift = static_cast<std::uint16_t>(0x0300 | (5 + i));  // trend 5 + i, last roll 3
  }
  e.group_starts[0] = 0;
  e.group_sizes[0] = 2;
  e.group_starts[7] = 2;
  e.group_sizes[7] = 1;
  return wd;
}

TEST(EconomyDrift, RecordsOutAndBack) {
  auto wd = drift_world();
  auto r = sim::economy::capacity_drift_records(wd);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1], (sim::economy::CapacityDrift{101, 10, 20, 6, 3}));
  r[1] = {-5, 77, 88, -2, 250};
  sim::economy::set_capacity_drift_records(wd, r);
  const auto& b = wd.game.economy.businesses[1];
  EXPECT_EQ(b.capacity, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(b.drift, 0xFAFE);  // trend in the low byte, roll in the high one
  EXPECT_EQ(b.capacity_a, 10u);     // the capacity pair is never written
  EXPECT_EQ(b.capacity_b, 20u);
}

TEST(EconomyDrift, AShortListChangesOnlyTheFirstRecords) {
  auto wd = drift_world();
  auto r = sim::economy::capacity_drift_records(wd);
  r[0].capacity = 1;
  r.resize(1);
  sim::economy::set_capacity_drift_records(wd, r);
  EXPECT_EQ(wd.game.economy.businesses[0].capacity, 1u);
  EXPECT_EQ(wd.game.economy.businesses[1].capacity, 101u);
  EXPECT_EQ(wd.game.economy.businesses[2].capacity, 102u);
}

// Classes 0 (records 0 and 1) and 7 (record 2) drift in that order, one
// draw each; the capacity pair is never written.
TEST(EconomyDrift, WeeklyStepRunsTheRuleOnTheClasses) {
  auto wd = drift_world();
  wd.rng.state = 3;
  auto want = sim::economy::capacity_drift_records(wd);
  auto replay = wd.rng;
  for (auto& r : want) sim::economy::weekly_capacity_drift(r, replay);
  sim::economy::economy_week_drift(wd);
  EXPECT_EQ(wd.rng, replay);
  EXPECT_EQ(wd.rng.state, advanced(3, 3));
  EXPECT_EQ(sim::economy::capacity_drift_records(wd), want);
  for (const auto& b : wd.game.economy.businesses) {
    EXPECT_EQ(b.capacity_a, 10u);
    EXPECT_EQ(b.capacity_b, 20u);
  }
  EXPECT_NE(want[2], sim::economy::capacity_drift_records(drift_world())[2]);
}

}  // namespace

namespace {

using sim::economy::CapacityDrift;

// A generator state whose next draw is `want` modulo 101.
std::uint32_t state_for(std::uint32_t want) {
  for (std::uint32_t s = 1;; ++s) {
    sim::core::rng::GameRng r{s};
    if (r.next() % 101 == want) return s;
  }
}

TEST(EconomyDrift, CapacityStepAndRoll) {
  struct Case {
    CapacityDrift in;
    std::uint32_t roll_draw;  // the draw modulo 101
    CapacityDrift want;
  };
  const Case cases[] = {
      {{500, 100, 100, 0, 7}, 50, {500, 100, 100, 0, 0}},                  // roll 0: only the roll is kept
      {{500, 100, 100, 100, 0}, 100, {501, 100, 100, 99, 150}},            // 150 reads -106: up
      {{500, 1, 1, 0, 0}, 60, {499, 1, 1, 1, 10}},                         // refs 2: step 1, down
      {{500, 0, 0, 0, 0}, 60, {500, 0, 0, 1, 10}},                         // refs 0: step 0
      {{500, -1, -2, 0, 0}, 10, {500, -1, -2, -1, 216}},                   // refs -3: (-2 + 99) / 100 = 0
      {{500, 20'000, 30'000, -128, 0}, 60, {750, 20'000, 30'000, 127, 138}},  // the trend wraps as a byte
  };
  for (const Case& c : cases) {
    CapacityDrift r = c.in;
    sim::core::rng::GameRng rng{state_for(c.roll_draw)};
    sim::economy::weekly_capacity_drift(r, rng);
    EXPECT_EQ(r, c.want) << c.in.trend << " " << c.roll_draw;
    EXPECT_EQ(rng.drawn, 1u);
  }
}

TEST(EconomyDrift, ClassesZeroOneThreeSevenInOrder) {
  std::vector<CapacityDrift> records(6, CapacityDrift{100, 1, 1, 0, 0});
  sim::economy::ClassList first{}, count{};
  first = {4, 0, 3, 1, 0, 0, 0, 2};
  count = {1, 1, 2, 1, -1, 3, 0, 1};  // class 2 and 5 are not drifted, 4 and 6 have none
  sim::core::rng::GameRng rng{99}, replay{99};
  sim::economy::weekly_drift_all(records, first, count, rng);
  EXPECT_EQ(rng.drawn, 4u);
  std::vector<CapacityDrift> want(6, CapacityDrift{100, 1, 1, 0, 0});
  for (std::size_t i : {4u, 0u, 1u, 2u}) sim::economy::weekly_capacity_drift(want[i], replay);
  EXPECT_EQ(records, want);
  EXPECT_EQ(records[3], (CapacityDrift{100, 1, 1, 0, 0}));
}

}  // namespace
