#include "sim/city_gen/new_city/plan/growth.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "sim/city_gen/new_city/plan/plan_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace plan_fx;
using plan::Claim;
using plan::GrowthState;
namespace kind = plan::kind;
namespace divergence = sim::core::divergence;

// A 40 x 32 plan whose claims are all fixed but the given blocks', with one
// seed of look 255 at (20, 16).
CityPlan grown_fixture(std::int32_t quota, std::initializer_list<plan::Pos> free) {
  CityPlan p = blank();
  for (auto& c : p.claims) c = {0, plan::FIXED};
  for (const auto& f : free) p.claim(f.x, f.y) = {};
  p.seeds.push_back({quota, 10, 80, 15, 20, 16, 255});
  return p;
}

TEST(PlanGrowth, ClaimLevelsFallByTheFactorPerWholeUnitOfDistance) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(plan::CLAIM_FACTOR), 0x3FE6A09E667F3BCDull);
  EXPECT_EQ(plan::claim_factor(0), 1.0);
  EXPECT_EQ(plan::claim_factor(1), plan::CLAIM_FACTOR);
  double f = 1.0;
  for (int n = 1; n <= 40; ++n) {
    f *= plan::CLAIM_FACTOR;
    EXPECT_EQ(plan::claim_factor(n), f) << n;  // in sequence, never by a power function
  }
  // Far out the product stays at the smallest subnormal.
  EXPECT_EQ(plan::claim_factor(5000), std::numeric_limits<double>::denorm_min());
  struct Case {
    std::uint8_t look;
    std::int32_t spread, floor;
    std::int64_t d2;
    std::uint32_t r;
    std::int32_t level;
  } cases[] = {
      {200, 10, 80, 0, 0, 190},     // o 200, t 20: 200 - 10 + r % 21
      {200, 10, 80, 0, 20, 210},    {200, 10, 80, 0, 21, 190},
      {200, 10, 80, 2, 0, 134},     // sqrt 2 truncates to 1: 141, t 14
      {200, 10, 80, 3, 14, 148},    {200, 10, 80, 4, 0, 95},  // n 2: 100.00000000000001 -> 100
      {200, 10, 80, 400, 0, 80},    // 200 q^20 is below the floor: 80 - 4 + r % 9, then the floor
      {200, 10, 80, 400, 8, 84},    {255, 10, 80, 0, 25, 255},  // clamped at 255
      {145, 10, 64, 9, 0, 64},      // 51 is below the floor 64
      {0, 0, 0, 0, 7, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plan::claim_level(c.look, c.spread, c.floor, c.d2, c.r), c.level)
        << int{c.look} << " " << c.d2 << " " << c.r;
}

TEST(PlanGrowth, OfferingABlockByItsOwnerAndItsMirror) {
  struct Case {
    Claim block, mirror;
    bool mirrored;
    std::uint8_t level;
    Claim after;
    std::int32_t held0, held1;
    bool idle;
  } cases[] = {
      {{0, 255}, {}, false, 1, {1, 0}, 1, 0, false},          // a free block is always taken
      {{90, 254}, {}, false, 200, {90, 254}, 0, 0, true},     // a fixed one never
      {{90, 1}, {}, false, 90, {90, 1}, 0, 0, true},          // equal level: it stays
      {{90, 1}, {}, false, 91, {91, 0}, 1, -1, false},        // stronger: taken from seed 1
      {{90, 0}, {}, false, 200, {90, 0}, 0, 0, true},         // already seed 0's
      {{90, 1}, {5, 0}, true, 200, {90, 1}, 0, 0, true},      // its mirror is seed 0's
      {{90, 0}, {5, 1}, true, 100, {100, 0}, 0, 0, false},    // seed 0's, mirror not: taken again
      {{90, 1}, {5, 255}, true, 95, {95, 0}, 1, -1, false},
  };
  for (const auto& c : cases) {
    CityPlan p = blank();
    p.seeds.resize(2);
    p.claim(7, 5) = c.block;
    p.claim(7, 9) = c.mirror;
    std::vector<GrowthState> states(2);
    bool idle = true;
    plan::offer_block(p, states, idle, 0, 7, 5, c.level, c.mirrored, 9);
    EXPECT_EQ(p.claim(7, 5), c.after) << int{c.level};
    EXPECT_EQ(states[0].held, c.held0);
    EXPECT_EQ(states[1].held, c.held1);
    EXPECT_EQ(idle, c.idle);
  }
}

TEST(PlanGrowth, TheFirstCircleOffersTheNineBlocksAroundTheSeedInFourCalls) {
  const plan::Pos around[] = {{20, 16}, {19, 16}, {21, 16}, {20, 15}, {20, 17},
                              {19, 15}, {21, 15}, {19, 17}, {21, 17}};
  CityPlan p = grown_fixture(9, {around[0], around[1], around[2], around[3], around[4], around[5], around[6],
                                 around[7], around[8]});
  GameRng rng{2718};
  plan::grow_seeds(p, rng);
  EXPECT_EQ(rng.drawn, 4u);  // no block of level below 120 takes part in the shuffle
  EXPECT_EQ(rng.state, after(2718, 4).state);
  GameRng r{2718};
  const std::int64_t d2[] = {0, 1, 1, 2};
  std::uint8_t levels[4];
  for (int i = 0; i < 4; ++i) levels[i] = static_cast<std::uint8_t>(plan::claim_level(255, 10, 80, d2[i], r.next()));
  const int call_of[] = {0, 1, 1, 2, 2, 3, 3, 3, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(p.claim(around[i].x, around[i].y), (Claim{levels[call_of[i]], 0})) << i;
}

TEST(PlanGrowth, ACircleThatTakesABlockIsDrawnAgainWithTheSameRadius) {
  // Radius 1 takes the nine blocks; drawn again it takes nothing; radius 2
  // takes (22, 16) on its third call and the seed is full.
  CityPlan p = grown_fixture(10, {{20, 16}, {19, 16}, {21, 16}, {20, 15}, {20, 17}, {19, 15}, {21, 15}, {19, 17},
                                  {21, 17}, {22, 16}});
  GameRng rng{99};
  plan::grow_seeds(p, rng);
  EXPECT_EQ(rng.drawn, 4u + 4u + 3u);
  EXPECT_EQ(rng.state, after(99, 11).state);
  EXPECT_EQ(p.claim(22, 16).owner, 0);
  EXPECT_EQ(p.claim(22, 16).level, plan::claim_level(255, 10, 80, 4, after(99, 10).next()));
}

TEST(PlanGrowth, QuotaZeroAndNoSeedsDrawOnlyForTheShuffle) {
  CityPlan p = grown_fixture(0, {{20, 16}});
  GameRng rng{1};
  plan::grow_seeds(p, rng);
  EXPECT_EQ(p.claim(20, 16), Claim{});
  // (20, 16) is free, so it takes part in every window that holds it: nine,
  // counting the windows near the middle that come more than once.
  EXPECT_EQ(rng.drawn, 9u);
  CityPlan none = grown_fixture(0, {});
  none.seeds.clear();
  GameRng r2{1};
  plan::grow_seeds(none, r2);
  EXPECT_EQ(r2.drawn, 0u);
}

TEST(PlanGrowth, AHorizontalSpanPassesTheSquaredDistanceOfItsColumnOnThePlan) {
  // The seed's block is fixed, so radii 1 and 2 take nothing; radius 3
  // offers (20, 13) in a horizontal span with 20 * 20 + 3 * 3, not 0 + 9.
  CityPlan p = grown_fixture(1, {{20, 13}});
  GameRng rng{7};
  plan::grow_seeds(p, rng);
  ASSERT_EQ(p.claim(20, 13).owner, 0);
  const std::uint8_t level = p.claim(20, 13).level;
  EXPECT_TRUE(level >= 80 && level <= 84) << int{level};  // with 9 it would be 86..94
  EXPECT_EQ(rng.state, after(7, rng.drawn).state);
}

TEST(PlanGrowth, AGrowthThatCannotEndStopsWithANote) {
  // Nine free blocks for a quota of ten.
  CityPlan p = grown_fixture(10, {{20, 16}, {19, 16}, {21, 16}, {20, 15}, {20, 17}, {19, 15}, {21, 15}, {19, 17},
                                  {21, 17}});
  const auto notes = divergence::count(plan::NOTE_GROWTH_STUCK);
  GameRng rng{31};
  plan::grow_seeds(p, rng);
  EXPECT_EQ(divergence::count(plan::NOTE_GROWTH_STUCK), notes + 1);
  std::size_t held = 0;
  for (const auto& c : p.claims) held += c.owner == 0;
  EXPECT_EQ(held, 9u);
  EXPECT_EQ(rng.drawn, 184702u);
  EXPECT_EQ(rng.state, after(31, rng.drawn).state);
}

TEST(PlanGrowth, BuildGrownWalksRingsFromTheCentreAndPassesTheAxesTwice) {
  CityPlan p = blank();
  p.centre = {5, 5};
  p.seeds = {{0, 10, 80, 15, 5, 5, 200}, {0, 10, 64, 11, 0, 0, 150}};
  p.claim(5, 5) = {190, 0};
  p.claim(7, 5) = {120, 1};
  p.claim(6, 6) = {130, 0};
  p.block(6, 6).kind = kind::RIVER;
  RecordingLayer layer;
  GameRng rng{1};
  plan::build_grown(p, rng, layer);
  EXPECT_EQ(rng.drawn, 0u);
  EXPECT_EQ(layer.texts(),
            "set_type 5 5 15 58 15 190\nset_type 5 5 15 15 15 190\n"  // the centre twice
            "set_type 6 6 15 20 20 130\n"                             // not applied over the river
            "set_type 7 5 11 58 11 120\nset_type 7 5 11 11 11 120\n");  // on the axis, twice
  EXPECT_EQ(p.block(7, 5).look, 120);
  // A fixed centre is passed twice and skipped both times.
  p.claim(5, 5).owner = plan::FIXED;
  RecordingLayer quiet;
  plan::type_grown_block(p, rng, quiet, 5, 5);
  plan::type_grown_block(p, rng, quiet, -1, 5);
  EXPECT_TRUE(quiet.calls.empty());
  // A grown block of kind 39 never keeps a look above 66 over an empty block.
  p.seeds[1].grown_kind = 39;
  p.claim(9, 9) = {120, 1};
  plan::type_grown_block(p, rng, quiet, 9, 9);
  EXPECT_EQ(p.block(9, 9).look, 65);
}

TEST(PlanGrowthDeathTest, AClaimOwnerThatIsNoSeedStopsTheBuild) {
  CityPlan p = blank();
  p.claim(3, 3) = {100, 7};
  RecordingLayer layer;
  GameRng rng{1};
  EXPECT_DEATH(plan::type_grown_block(p, rng, layer, 3, 3), "claim owner 7 is no seed");
}

}  // namespace
