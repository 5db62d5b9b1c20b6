/*
 * Checks the arithmetic by which a gang's AI rates its rivals and chooses its aims. Several tests
 * fill a DiplomacyRecord or plain arrays, mostly with four gang columns, call one rule and compare
 * the result with numbers worked out by hand; seeded generators also show how many numbers a rule
 * draws. Hostility is a byte that the rules clamp to the range 106 to 255. Some rules have a _with
 * form whose last argument chooses between two behaviours, and both are tested.
 */
#include "sim/ai/diplomacy.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sim/ai/gang_ai.hpp"
#include "sim/core/divergence.hpp"
#include "sim/core/rng.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

namespace d = sim::ai::diplomacy;
using sim::core::rng::GameRng;

d::DiplomacyRecord record(std::uint32_t own = 0) {
  d::DiplomacyRecord r;
  r.own = own;
  r.columns = 4;
  return r;
}

TEST(Power, StanceScalesAndTheRichestLaterGangIsPicked) {
  d::DiplomacyRecord r = record();
  r.stance = {0, 4, 3, 1, 0, 0, 0, 0};
  // Put in beforehand, so that the check further down can show the column of a gang out of play
  // left as it was.
  r.power[3] = 77;
  r.hostility = {106, 106, 150, 106, 0, 0, 0, 0};
  const std::vector<d::PowerInput> in = {
      {30, 0, 100000, 5, true, false},
      {50, 2, 300000, 3, true, false},
      {20, 0, 300000, 4, true, false},
      {90, 0, 900000, 9, false, false},  // out of play: not looked at
  };
  EXPECT_TRUE(d::power_assessment(r, in, {}));
  EXPECT_EQ(r.power[0], 0);    // stance 0
  EXPECT_EQ(r.power[1], 350);  // 50 x 10 / 2, then x 14 / 10
  EXPECT_EQ(r.power[2], 20);
  EXPECT_EQ(r.power[3], 77);
  // Equal net worth above the threshold: the later gang.
  EXPECT_EQ(r.hostility[2], 255);
  EXPECT_EQ(r.hostility[1], 106);
  // A multiple of personality[0] first.
  d::DiplomacyRecord p = record();
  p.stance = r.stance;
  // 50 is first cut to 49, a multiple of 7. Then 49 x 10 / 2 = 245 and 245 x 14 / 10 = 343,
  // against 350 without the cut.
  p.personality[0] = 7;
  (void)d::power_assessment(p, in, {});
  EXPECT_EQ(p.power[1], 343);
}

TEST(Power, NetWorthAtTheThresholdIsNeverPickedByTheGeneralTest) {
  d::DiplomacyRecord r = record();
  r.stance = {3, 3, 3, 3, 0, 0, 0, 0};
  const std::vector<d::PowerInput> in = {{1, 0, 10, 1, true, false}, {1, 0, 200000, 1, true, false}};
  // 200000 is the threshold itself and does not pass; the 300000 of the test above did.
  EXPECT_FALSE(d::power_assessment(r, in, {}));
  // Mode 1 picks by territory above 60 % of the goal.
  const std::vector<d::PowerInput> land = {{1, 0, 10, 1, true, false}, {1, 0, 10, 7, true, false}};
  // 60 % of a goal of 10 is 6, and 7 lies above it. With a goal of 12 the line is 7.2 and 7 falls
  // short.
  EXPECT_TRUE(d::power_assessment(r, land, {1, 10, 0}));
  EXPECT_FALSE(d::power_assessment(r, land, {1, 12, 0}));
}

TEST(Diplomacy, ColumnsOfAWeekBothWays) {
  for (const bool fix : {false, true}) {
    d::DiplomacyRecord r = record();
    r.hostility = {140, 200, 150, 106, 0, 0, 0, 0};
    r.diplomacy_hostility = {9, 150, 200, 106, 0, 0, 0, 0};
    r.stance = {1, 1, 1, 1, 0, 0, 0, 0};
    const std::vector<std::array<std::uint8_t, 8>> s = {
        {0}, {0}, {3, 0, 1, 0, 0, 0, 0, 0}, {7, 0, 0, 9, 0, 0, 0, 0}};
    GameRng rng{1};
    d::diplomacy_week_with(r, s, rng, fix);
    EXPECT_EQ(rng.drawn, 0u);  // personality[5] is 0
    // The stances from before the week are saved here, while stance itself is rewritten.
    EXPECT_EQ(r.last_stance, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(r.diplomacy_hostility[0], 140);  // the own column copies its hostility
    EXPECT_EQ(r.hostility[0], 140);
    // Rising: half the rise (175), stance 2, the personality's -16.
    EXPECT_EQ(r.hostility[1], 159);
    EXPECT_EQ(r.stance[1], 2);
    EXPECT_EQ(r.stance_weight[1], 12);
    // Falling by 1.5 x 50 to 125, then the other gang's stance decides.
    EXPECT_EQ(r.stance[2], fix ? 2 : 1);
    // The fall ends at 200 - 75 = 125. That stands with stance 2, while stance 1 adds 16 and makes
    // it 141.
    EXPECT_EQ(r.hostility[2], fix ? 125 : 141);
    EXPECT_EQ(r.diplomacy_hostility[2], r.hostility[2]);
    EXPECT_EQ(r.hostility[3], 106);
    EXPECT_EQ(r.stance[3], 1);
  }
}

TEST(Diplomacy, OneDrawAColumnAndTheZeroDivisor) {
  struct Row {
    std::uint8_t p5;
    std::uint64_t notes;
  };
  // With 16 in personality[5] the divisor is usable; with 4 it comes to zero, which is noted once
  // for each of the three other columns. The number is drawn either way, so the generator stays in
  // step.
  for (const Row& row : {Row{16, 0}, Row{4, 3}}) {
    d::DiplomacyRecord r = record(1);
    r.personality[5] = row.p5;
    r.hostility = {150, 150, 150, 150, 0, 0, 0, 0};
    r.diplomacy_hostility = r.hostility;
    const std::vector<std::array<std::uint8_t, 8>> s(4);
    GameRng rng{99};
    // The counter may hold notes from earlier calls, so the test compares the difference.
    const auto before = sim::core::divergence::count(d::NOTE_DRAW_DIVISOR);
    d::diplomacy_week_with(r, s, rng, false);
    EXPECT_EQ(rng.drawn, 3u);
    EXPECT_EQ(rng.state, plans_fx::after_draws(99, 3));
    EXPECT_EQ(sim::core::divergence::count(d::NOTE_DRAW_DIVISOR) - before, row.notes);
  }
}

TEST(Hostility, MemoryAndClamps) {
  formats::save::objects::GangBytes h;
  h.v = {106, 250, 100, 7, 9, 9, 9, 9};
  // Rows of four gangs: index 1 is column 1 of row 0, and 5 and 9 are the same column in rows 1
  // and 2.
  std::array<std::uint8_t, 16> memory{};
  memory[1] = 10;
  memory[5] = 10;
  memory[2] = 0;
  sim::ai::gang_ai::apply_hostility_memory(h, memory);
  // Row 0's 10 alone carries 250 past 255. The 100 and the 7 are lifted to 106 although their
  // memory is 0, and the columns past the fourth keep their 9.
  EXPECT_EQ(h.v, (std::array<std::uint8_t, 8>{106, 255, 106, 106, 9, 9, 9, 9}));
  EXPECT_EQ(memory[5], 10);  // row 0 moved to row 1
  EXPECT_EQ(memory[9], 10);
  EXPECT_EQ(memory[1], 0);
  EXPECT_EQ(d::add_gang_hostility(250, 20), 255);
  EXPECT_EQ(d::add_gang_hostility(110, -20), 106);
  EXPECT_EQ(d::set_gang_hostility(-5), 106);
}

TEST(Pressure, SoleLeaderAndTheWeakTargets) {
  std::array<std::uint8_t, 8> h{106, 110, 110, 110};
  const std::array<std::uint8_t, 7> pers{};
  // Gang 0 leads with 100. Gang 1 is far behind and goes up by 20, while gang 2 with 60 stays as
  // it is. The result is false as long as a rival is in play; with one gang or none it is true.
  EXPECT_FALSE(d::sole_leader_pressure(0, std::vector<std::int32_t>{100, 10, 60, 0},
                                       std::vector<std::uint8_t>{1, 1, 1, 0}, pers, h));
  EXPECT_EQ(h[1], 130);  // 3 x 10 < 100: the larger step
  EXPECT_EQ(h[2], 110);
  EXPECT_TRUE(d::sole_leader_pressure(0, std::vector<std::int32_t>{5}, std::vector<std::uint8_t>{1}, pers, h));
  EXPECT_TRUE(d::sole_leader_pressure(0, {}, {}, pers, h));

  const std::vector<std::uint8_t> stance = {0, 2, 3, 2}, open = {1, 1, 1, 1}, none = {0, 0, 0, 0};
  const std::vector<std::int32_t> power = {50, 5, 9, 9};
  // Slot 2 comes first with stance 3. Slots 3 and 1 share stance 2, and 3 leads with power 9
  // against 5. The second numbers go up by 4 from one target to the next.
  EXPECT_EQ(d::make_them_weak_targets(stance, power, open, none),
            (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{2, 0}, {3, 4}, {1, 8}}));
  // An empty last list gives no targets, where four zeros let three through.
  EXPECT_TRUE(d::make_them_weak_targets(stance, power, open, {}).empty());
  // The own column counts as excluded only with GA3.
  const std::vector<std::uint8_t> own_stance = {3, 0, 0, 0};
  EXPECT_EQ(d::make_them_weak_targets_with(0, own_stance, power, open, none, false).size(), 1u);
  EXPECT_TRUE(d::make_them_weak_targets_with(0, own_stance, power, open, none, true).empty());
}

TEST(Manpower, AddedAndSharedMenAndTheSkillMask) {
  using Jobs = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
  // Jobs of kind 20 share their men, so 3 and 4 need 4, while jobs of kind 2 add up to 7. The
  // first argument is the number to start from: below, 1 and a job of 2 make 3.
  EXPECT_EQ(d::job_manpower(0, Jobs{{20, 3}, {20, 4}}), (d::Manpower{4, 0xD0}));
  EXPECT_EQ(d::job_manpower(0, Jobs{{2, 3}, {2, 4}}), (d::Manpower{7, 0x208}));
  // The last argument moves the skill bit of this job from 7 to 8 and leaves the number of men
  // alone.
  EXPECT_EQ(d::job_manpower_with(1, Jobs{{1, 2}}, false), (d::Manpower{3, 1u << 7}));
  EXPECT_EQ(d::job_manpower_with(1, Jobs{{1, 2}}, true), (d::Manpower{3, 1u << 8}));
  EXPECT_EQ(d::job_manpower(5, Jobs{}), (d::Manpower{5, 0}));
}

TEST(SmallRules, StrongChildrenKeptOrdersAndPersonality) {
  using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;
  // 24, 31, 41, 45 and 46 come in all four cases. 30 is missing for a first number of 14, but
  // there for 15 and for 12 and 13 together; 14 is there when the second number is 13, not for two
  // ones.
  EXPECT_EQ(d::make_me_strong_children(10, 10, Pairs{{14, 13}}), (std::vector<std::uint8_t>{14, 24, 31, 41, 45, 46}));
  EXPECT_EQ(d::make_me_strong_children(10, 10, Pairs{{15, 13}}),
            (std::vector<std::uint8_t>{14, 24, 30, 31, 41, 45, 46}));
  EXPECT_EQ(d::make_me_strong_children(10, 10, Pairs{{12, 1}, {13, 1}}),
            (std::vector<std::uint8_t>{24, 30, 31, 41, 45, 46}));
  EXPECT_EQ(d::make_me_strong_children(10, 10, Pairs{}), (std::vector<std::uint8_t>{24, 31, 41, 45, 46}));
  struct Row {
    std::uint32_t n;
    std::uint8_t difficulty;
    std::uint32_t kept;
  };
  // Difficulty 0 keeps half, 7 / 2 = 3, but a single order is not rounded away to 0. Difficulties
  // 1 and 3 keep 5 of 7, and 2 keeps all.
  for (const Row& row : {Row{7, 0, 3}, Row{7, 1, 5}, Row{7, 2, 7}, Row{7, 3, 5}, Row{1, 0, 1}, Row{0, 2, 0}})
    EXPECT_EQ(d::recruit_orders_kept(row.n, row.difficulty), row.kept) << row.n << " " << int(row.difficulty);
  GameRng rng{3};
  // The copy draws the same number as the rule will, which gives the expected value: a remainder
  // of 0 to 7 plus 16, so 16 to 23.
  GameRng copy = rng;
  const std::uint32_t r = copy.next();
  EXPECT_EQ(d::pick_personality(2, rng), r % 8 + 16);
  EXPECT_EQ(rng.drawn, 1u);
}

}  // namespace
