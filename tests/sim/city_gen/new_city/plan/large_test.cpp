/*
 * Tests what plans larger than 40 x 32 do differently: the river band, six avenues each way, and
 * up to three secondary centres with satellites and growth seeds. One test runs the whole layout
 * over several sizes and generator seeds and checks ranges, while the others build a plan by hand
 * and pin exact positions, quotas and draw counts. The centres placed by secondary_centres are
 * what secondary_seeds later reads from the plan, with the centre first in each group and its
 * satellites after it.
 */
#include "sim/city_gen/new_city/plan/large.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"

namespace {

using namespace plan_fx;
namespace large = plan::large;
namespace kind = plan::kind;

TEST(LargeLayout, RiverBandAndAvenueWindowsFollowTheSize) {
  EXPECT_EQ(large::band(32), plan::NORMAL_RIVER);
  EXPECT_EQ(large::band(48), (plan::RiverBand{24, 7, 22, 30}));
  EXPECT_EQ(large::band(64), (plan::RiverBand{32, 7, 30, 40}));
  // The mask widens at heights 40 and 72, so the values on both sides of each step are checked.
  EXPECT_EQ(large::band(39).mask, 3);
  EXPECT_EQ(large::band(40).mask, 7);
  EXPECT_EQ(large::band(71).mask, 7);
  EXPECT_EQ(large::band(72).mask, 15);
  const std::int32_t cols[] = {4, 11, 19, 27, 35, 43}, rows[] = {3, 11, 19, 27, 35, 42};
  for (std::int32_t i = 0; i < 6; ++i) {
    // A window is its first block and its length: the first column avenue may lie at 4 to 7, the
    // first row avenue at 3 to 5.
    EXPECT_EQ(large::avenue_window(true, i, 48, 48), std::pair(cols[i], 4));
    EXPECT_EQ(large::avenue_window(false, i, 48, 48), std::pair(rows[i], 3));
  }
}

TEST(LargeLayout, SixAvenuesEachWayInsideTheirWindowsAndUpToThreeSecondaryCentres) {
  struct Case {
    std::int32_t w, h;
    std::string size;
  } cases[] = {{41, 32, "size=41x32:"}, {48, 48, "size=48x48:"}, {80, 64, "size=huge:"}};
  for (const auto& c : cases)
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
      GameRng rng{seed};
      CityPlan p = *plan::create_blocks(c.w, c.h, rng);
      RecordingLayer layer;
      ASSERT_TRUE(plan::layout(p, rng, layer));
      ASSERT_EQ(p.avenue_cols.size(), 6u);
      for (std::int32_t i = 0; i < 6; ++i) {
        const auto [x0, nx] = large::avenue_window(true, i, c.w, c.h);
        const auto [y0, ny] = large::avenue_window(false, i, c.w, c.h);
        EXPECT_TRUE(p.avenue_cols[i] >= x0 && p.avenue_cols[i] < x0 + nx);
        EXPECT_TRUE(p.avenue_rows[i] >= y0 && p.avenue_rows[i] < y0 + ny);
      }
      const auto r = p.layout_report;
      EXPECT_EQ(r.spec().substr(0, c.size.size()), c.size);
      EXPECT_EQ(r.large_cols, p.avenue_cols);
      // Three quadrants asked, in order, one skipped.
      ASSERT_EQ(r.secondary_quadrants.size(), 3u);
      EXPECT_TRUE(r.secondary_quadrants[0] < r.secondary_quadrants[1] &&
                  r.secondary_quadrants[1] < r.secondary_quadrants[2]);
      // Three quadrants are always asked, but one without room yields no group, so there can be
      // fewer groups than quadrants.
      EXPECT_LE(p.secondaries.size(), 3u);
      for (const auto& g : p.secondaries) {
        ASSERT_FALSE(g.empty());
        for (std::size_t i = 0; i < g.size(); ++i) {
          EXPECT_EQ(p.block(g[i].x, g[i].y).kind, kind::LANDMARK);
          const std::uint8_t look = p.block(g[i].x, g[i].y).look;
          // The centre's look lies in 180 to 190 and a satellite's in 170 to 180, so 180 alone
          // fits both.
          EXPECT_TRUE(i == 0 ? look >= 180 && look <= 190 : look >= 170 && look <= 180);
          if (i > 0) {
            // Satellites stand two to five rows above their centre.
            EXPECT_TRUE(g[i].y <= g[0].y - 2 && g[i].y >= g[0].y - 5);
          }
        }
      }
    }
}

// A 48 x 48 plan with its avenues, every block taken but those given.
CityPlan framed(std::initializer_list<plan::Pos> open) {
  CityPlan p = blank(48, 48);
  p.avenue_cols = {5, 12, 20, 28, 36, 44};
  p.avenue_rows = {4, 12, 20, 28, 36, 43};
  // The fill has to come before the open blocks are set, or it would close them again.
  fill(p, kind::OUTSKIRTS);
  for (const auto& o : open) p.block(o.x, o.y).kind = kind::EMPTY;
  return p;
}

TEST(LargeLayout, SecondaryCentresFallBackOnARingSearchThatDrawsNothing) {
  // Search centres: (16, 16), (32, 16), (16, 32), (32, 32); the open blocks
  // lie outside the 5 x 5 windows, and no satellite has room.
  const plan::Pos open[] = {{16, 20}, {28, 16}, {16, 36}, {36, 36}};
  CityPlan p = framed({open[0], open[1], open[2], open[3]});
  RecordingLayer layer;
  GameRng rng{5150};
  large::secondary_centres(p, rng, layer);
  // The first draw's low two bits name the quadrant left out, which a fresh generator repeats
  // here.
  const std::uint32_t skip = GameRng{5150}.next() & 3;
  // The skip, then per quadrant 64 tries of two draws, a look and two
  // satellites' 64 tries of two draws.
  EXPECT_EQ(rng.drawn, 1u + 3u * (128u + 1u + 256u));
  EXPECT_EQ(rng.state, after(5150, rng.drawn).state);
  ASSERT_EQ(p.secondaries.size(), 3u);
  std::size_t g = 0;
  for (std::uint32_t q = 0; q < 4; ++q) {
    if (q == skip) continue;
    // A group of one: the centre was placed, but both satellites used up their tries.
    EXPECT_EQ(p.secondaries[g], std::vector<plan::Pos>{open[q]}) << q;
    EXPECT_EQ(p.block(open[q].x, open[q].y).kind, kind::LANDMARK);
    // Groups are stored without a gap for the skipped quadrant, so this index moves only when a
    // quadrant was asked.
    ++g;
  }

  // Nothing open at all: no centre and no look draw for any quadrant.
  CityPlan none = framed({});
  RecordingLayer quiet;
  GameRng r2{5150};
  large::secondary_centres(none, r2, quiet);
  // Without a centre there is neither a look draw nor a satellite search, which leaves 1 + 3 * 128
  // = 385 draws.
  EXPECT_EQ(r2.drawn, 1u + 3u * 128u);
  EXPECT_TRUE(none.secondaries.empty());
  EXPECT_TRUE(quiet.calls.empty());
  EXPECT_EQ(p.layout_report.secondary_quadrants.size(), 3u);
  // The report lists the quadrants asked, not those that got a centre.
  EXPECT_EQ(none.layout_report.secondary_quadrants.size(), 3u);
}

TEST(LargeLayout, SecondarySeedsTakeTheirQuotasAndStopWhenTheListIsFull) {
  CityPlan p = blank(48, 48);
  p.secondaries = {{{10, 10}, {8, 7}}, {{30, 10}}};
  p.block(10, 10).look = 185;
  p.block(8, 7).look = 175;
  p.block(30, 10).look = 181;
  // Fixed beforehand to show that its seed is still added although the claim cannot change hands.
  p.claim(10, 10) = {185, plan::FIXED};
  RecordingLayer layer;
  GameRng rng{1};
  large::secondary_seeds(p, rng, layer, 34, 139);
  EXPECT_EQ(rng.drawn, 0u);
  ASSERT_EQ(p.seeds.size(), 3u);
  EXPECT_EQ(p.seeds[0], (plan::GrowthSeed{68, 10, 80, 15, 10, 10, 185}));
  EXPECT_EQ(p.seeds[1], (plan::GrowthSeed{34, 10, 80, 15, 8, 7, 175}));  // 139 / 4 = 34, even
  EXPECT_EQ(p.seeds[2].quota, 68);
  EXPECT_EQ(p.claim(10, 10), (plan::Claim{185, plan::FIXED}));  // a fixed block keeps its claim
  // A free block takes its look as the level and its seed's index, here 1, as the owner.
  EXPECT_EQ(p.claim(8, 7), (plan::Claim{175, 1}));
  EXPECT_EQ(layer.texts(), "call 5468336 10 10 185 3\ncall 5468336 8 7 175 3\ncall 5468336 30 10 181 3\n");

  CityPlan full = blank(48, 48);
  full.secondaries = p.secondaries;
  // 32 seeds fill the list. The layer is still called for all three blocks, but no seed is added
  // and the claims stay free, since an owner must be the index of an existing seed.
  full.seeds.assign(32, plan::GrowthSeed{});
  RecordingLayer asked;
  large::secondary_seeds(full, rng, asked, 34, 139);
  EXPECT_EQ(full.seeds.size(), 32u);
  EXPECT_EQ(asked.calls.size(), 3u);
  EXPECT_EQ(full.claim(30, 10).owner, plan::FREE);
}

}  // namespace
