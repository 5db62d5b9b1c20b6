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
    e.businesses[i].v_19 = 100 + static_cast<std::uint32_t>(i);
    e.businesses[i].v_1d = 10;
    e.businesses[i].v_21 = 20;
    e.businesses[i].w_48 = static_cast<std::uint16_t>(0x0300 | (5 + i));  // trend 5 + i, last roll 3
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
  EXPECT_EQ(b.v_19, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(b.w_48, 0xFAFE);  // trend in the low byte, roll in the high one
  EXPECT_EQ(b.v_1d, 10u);     // the capacity pair is never written
  EXPECT_EQ(b.v_21, 20u);
}

TEST(EconomyDrift, AShortListChangesOnlyTheFirstRecords) {
  auto wd = drift_world();
  auto r = sim::economy::capacity_drift_records(wd);
  r[0].capacity = 1;
  r.resize(1);
  sim::economy::set_capacity_drift_records(wd, r);
  EXPECT_EQ(wd.game.economy.businesses[0].v_19, 1u);
  EXPECT_EQ(wd.game.economy.businesses[1].v_19, 101u);
  EXPECT_EQ(wd.game.economy.businesses[2].v_19, 102u);
}

TEST(EconomyDrift, WeeklyStepRunsTheRuleOnTheClasses) {
  Doubles d;
  auto wd = drift_world();
  wd.rng.state = 3;
  sim::economy::economy_week_drift(wd);
  EXPECT_EQ(log(), (std::vector<std::string>{"drift 0 2 2 1"}));
  EXPECT_EQ(wd.rng.state, advanced(3, 3));
  const auto& b = wd.game.economy.businesses[2];
  EXPECT_EQ(b.v_19, 103u);
  EXPECT_EQ(b.w_48, 0xC806);  // trend 7 - 1, roll 200
  EXPECT_EQ(b.v_1d, 10u);
  EXPECT_EQ(b.v_21, 20u);
}

}  // namespace
