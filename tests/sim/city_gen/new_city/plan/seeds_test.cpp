/*
 * Checks the step that places growth seeds and special buildings on a plan that already has its
 * layout and sites. Tests of whole cities run creation, layout, site placing and seeding in that
 * order on one generator, since seeding builds on the centre, landmarks and sites chosen before
 * it. Other tests call a single part on a hand-made plan with few or no open blocks, to pin down
 * which building fails, with what message and after how many draws.
 */
#include "sim/city_gen/new_city/plan/seeds.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"

namespace {

using namespace plan_fx;
namespace nc = sim::city_gen::new_city;
namespace kind = plan::kind;

struct Steps {
  CityPlan plan;
  GameRng rng;
  RecordingLayer layer;
};
// The first three steps of the seed, with the edit.
Steps three_steps(std::uint32_t seed, std::int32_t w, std::int32_t h, const plan::LayoutEdit& edit) {
  Steps r{{}, GameRng{seed}, {}};
  r.plan = *plan::create_blocks(w, h, r.rng);
  // The edit has to follow creation, which replaces the whole plan, and come before the steps that
  // may read it.
  r.plan.layout_edit = edit;
  EXPECT_TRUE(plan::layout(r.plan, r.rng, r.layer));
  EXPECT_TRUE(plan::place_sites(r.plan, r.rng, r.layer));
  EXPECT_TRUE(plan::seed_blocks(r.plan, r.rng, r.layer));
  return r;
}

// The third case has unequal corner quotas: 14, 14, 14 and 15 add up to 57, which four equal
// quotas can't make.
TEST(PlanStep9, GrowthValuesMakeTheQuotas) {
  struct Case {
    std::int32_t a, b, c;
    plan::Growth want;
  } cases[] = {
      {50, 40, 10, {226, 58, 28, {6, 6, 6, 6}, 205}},
      {0, 0, 0, {136, 34, 17, {16, 16, 16, 16}, 195}},
      {13, 7, 3, {156, 42, 19, {14, 14, 14, 15}, 198}},
  };
  for (const auto& c : cases) EXPECT_EQ(plan::growth_of(c.a, c.b, c.c), c.want) << c.a << " " << c.b;
}

TEST(PlanStep9, SeedsOnTheCentreLandmarksAndKind16Blocks) {
  struct Case {
    std::int32_t a, b, w, h, mult;
  } cases[] = {{50, 40, 40, 32, 1}, {0, 0, 40, 32, 1}, {50, 40, 48, 48, 3}, {0, 0, 80, 64, 3}};
  // The quotas of the centre, landmarks and corners are taken once on the 40 x 32 plan and three
  // times on the two larger ones.
  for (const auto& c : cases) {
    plan::LayoutEdit edit;
    edit.growth = {c.a, c.b, 7};
    const Steps r = three_steps(4, c.w, c.h, edit);
    const CityPlan& p = r.plan;
    const plan::Growth g = plan::growth_of(c.a, c.b, 7);
    // Eleven seeds are the least for any size: one centre, six landmarks and four kind 16 blocks,
    // in that order. The index i walks through them in step with the plan.
    ASSERT_GE(p.seeds.size(), 11u);
    EXPECT_EQ(p.seeds[0], (plan::GrowthSeed{c.mult * g.base, 10, 80, 15, p.centre.x, p.centre.y, 202}));
    std::size_t i = 1;
    for (const plan::Pos l : p.landmarks) {
      // An unset landmark would put every later seed one place off, so the test stops here rather
      // than report false mismatches.
      ASSERT_TRUE(l.is_set());
      EXPECT_EQ(p.seeds[i], (plan::GrowthSeed{c.mult * g.landmark, 10, 80, 15, l.x, l.y, p.block(l.x, l.y).look}));
      EXPECT_EQ(p.claim(l.x, l.y).owner, plan::FIXED);  // a fixed block keeps its claim
      ++i;
    }
    for (std::size_t k = 0; k < 4; ++k, ++i) {
      const plan::Pos s = p.kind16_sites[k];
      EXPECT_EQ(p.seeds[i].quota, c.mult * g.corner[k]);
      EXPECT_EQ((plan::Pos{p.seeds[i].x, p.seeds[i].y}), s);
    }
    // The smallest plan has no secondary centres, so the eleven seeds are all there are.
    if (c.w == 40) {
      EXPECT_EQ(p.seeds.size(), 11u);
    } else {
      // Then the secondary centres: 2 * base for a centre, R / 4 made even for a satellite.
      for (const auto& group : p.secondaries)
        for (std::size_t j = 0; j < group.size(); ++j, ++i)
          EXPECT_EQ(p.seeds[i].quota, j == 0 ? 2 * g.base : (g.r >> 2) & ~1);
      // Reaching the exact size shows that no seed is left over after the last group.
      EXPECT_EQ(i, p.seeds.size());
    }
    // One seed routine call per seed, with (x, y, look).
    const auto calls = r.layer.of(Op::Call);
    std::size_t seeds = 0;
    for (const auto& call : calls) seeds += call.values()[0] == plan::routine::SEED;
    EXPECT_EQ(seeds, p.seeds.size());
  }
  // An override changes no draw.
  plan::LayoutEdit edit;
  edit.growth = {50, 40, 10};
  const Steps a = three_steps(4, 40, 32, {}), b = three_steps(4, 40, 32, edit);
  // The count and state must match, so whatever is drawn after this step is the same with or
  // without the override.
  EXPECT_EQ(a.rng.drawn, b.rng.drawn);
  EXPECT_EQ(a.rng.state, b.rng.state);
}

TEST(PlanStep9, TheKind56BlockAndTheInnerBuildings) {
  const Steps r = three_steps(9, 40, 32, {});
  const CityPlan& p = r.plan;
  const plan::Pos k56 = p.kind56_site;
  EXPECT_EQ(p.block(k56.x, k56.y).kind, 56u);
  // The bounds include the outermost avenues' own columns and rows.
  EXPECT_TRUE(k56.x >= p.avenue_cols[0] && k56.x <= p.avenue_cols[3] && k56.y >= p.avenue_rows[0] &&
              k56.y <= p.avenue_rows[3]);
  const auto actors = r.layer.of(Op::Actor38);
  ASSERT_EQ(actors.size(), 1u);
  EXPECT_EQ(actors[0].text(), "actor38 " + std::to_string(k56.x) + " " + std::to_string(k56.y));
  // Kinds and call arguments are listed in building order; the n-th INNER call belongs to
  // inner_sites[n].
  const std::uint32_t kinds[] = {45, 48, 52, 47};
  const std::int32_t args[] = {2, 6, 9, 12};
  std::size_t inner = 0;
  for (const auto& c : r.layer.of(Op::Call))
    if (c.values()[0] == plan::routine::INNER) {
      const plan::Pos s = p.inner_sites[inner];
      EXPECT_EQ(c.text(), "call 5584960 " + std::to_string(s.x) + " " + std::to_string(s.y) + " " +
                              std::to_string(args[inner]) + " 3");
      EXPECT_EQ(p.block(s.x, s.y).kind, kinds[inner]);
      EXPECT_EQ(p.claim(s.x, s.y).owner, plan::FIXED);
      for (std::size_t j = 0; j < inner; ++j)
        EXPECT_GE(std::abs(p.inner_sites[j].x - s.x) + std::abs(p.inner_sites[j].y - s.y), 3);
      ++inner;
    }
  // Without this count the loop above would pass even if no inner building had been called for.
  EXPECT_EQ(inner, 4u);
  // The inner buildings are typed directly: no set_type on their blocks.
  for (const auto& c : r.layer.of(Op::SetType))
    for (const plan::Pos s : p.inner_sites) EXPECT_FALSE(c.values()[0] == s.x && c.values()[1] == s.y && c.values()[2] == 45);
  for (std::size_t i = 0; i < 4; ++i) {
    const plan::Pos s = p.kind57_sites[i], c = plan::outer_crossings(p)[i];
    EXPECT_EQ(p.block(s.x, s.y).kind, 57u);
    // The block lies within 8 columns and 8 rows of its crossing but never in the crossing's own
    // column or row, so not on either of the two avenues that meet there.
    EXPECT_TRUE(s.x != c.x && s.y != c.y && std::abs(s.x - c.x) <= 8 && std::abs(s.y - c.y) <= 8);
  }
}

// The central block with its framing avenues (columns 13..27, rows 11..22)
// all taken but the given blocks; a core site whose search ran out at
// (15, 12) is seen at (3, 2) unless the fix is on.
CityPlan inner_fixture(std::initializer_list<plan::Pos> open) {
  CityPlan p = blank();
  p.avenue_cols = {5, 13, 27, 36};
  p.avenue_rows = {4, 11, 22, 27};
  for (std::int32_t y = 11; y <= 22; ++y)
    for (std::int32_t x = 13; x <= 27; ++x) p.block(x, y).kind = kind::RIVER;
  for (const auto& o : open) p.block(o.x, o.y).kind = kind::EMPTY;
  // The seen position is the site divided by 5, so (15, 12) becomes (3, 2). The taken flag below
  // is what marks the search as run out.
  p.core_sites[0] = {15, 12};
  p.core_taken[0] = true;
  return p;
}

TEST(PlanStep9, InnerBuildingsKeepTheirDistanceFromCoreSitesAsTheFixSays) {
  for (const bool fix : {false, true}) {
    // Block (16, 13) is 1 + 1 = 2 from the real site, under the least distance of 3, but 13 + 11 =
    // 24 from the seen one. Block (24, 19) is far enough from both.
    CityPlan p = inner_fixture({{16, 13}, {24, 19}});
    p.faults.set("NC1", fix);
    RecordingLayer layer;
    GameRng rng{123};
    const auto r = plan::inner_buildings(p, rng, layer);
    // Four buildings can't fit in two open blocks, so the step fails either way, and the number in
    // the message tells how many were placed first. With the fix on, building 0 takes (24, 19) and
    // building 1 finds nothing; with it off, 0 and 1 take both blocks and 2 fails.
    ASSERT_FALSE(r);
    // Off: (16, 13), two from the site, is open to the first two buildings;
    // on: only (24, 19) is.
    EXPECT_EQ(r.error().layout, std::string("step 9: no block for inner building ") + (fix ? "1" : "2")) << fix;
    // Kind 45 is the first building and 48 the second. With the fix off the draws decide which of
    // them gets (24, 19), so the expected kind follows the recorded site.
    EXPECT_EQ(p.block(24, 19).kind, 45u + (fix ? 0u : (p.inner_sites[0] == plan::Pos{24, 19} ? 0u : 3u)));
    EXPECT_EQ(p.block(16, 13).kind, fix ? kind::EMPTY : p.block(16, 13).kind);
    EXPECT_EQ(rng.state, after(123, rng.drawn).state);
  }
}

TEST(PlanStep9, WindowsWithoutRoomAreLayoutErrors) {
  CityPlan p = blank();
  p.avenue_cols = {5, 13, 27, 36};
  p.avenue_rows = {4, 11, 22, 27};
  // Crossing 0 is at (5, 4) and its window reaches 8 blocks each way. Cut off at the plan's edge,
  // that leaves columns 0 to 13 and rows 0 to 12.
  for (std::int32_t y = 0; y < 32; ++y)
    for (std::int32_t x = 0; x < 14; ++x)
      if (y < 13) p.block(x, y).kind = kind::RIVER;  // crossing 0's whole window
  RecordingLayer layer;
  GameRng rng{1};
  EXPECT_EQ(plan::crossing_blocks(p, rng, layer).error().layout, "step 9: no empty block beside crossing 0");
  EXPECT_EQ(rng.drawn, 0u);
  CityPlan q = blank();
  q.avenue_cols = p.avenue_cols;
  q.avenue_rows = p.avenue_rows;
  fill(q, kind::RIVER);
  EXPECT_EQ(plan::kind56_block(q, rng, layer).error().layout, "step 9: no empty block inside the avenues");
  EXPECT_EQ(rng.drawn, 0u);
  // Both failing calls share this layer and generator, so neither may have recorded or drawn
  // anything before giving up.
  EXPECT_TRUE(layer.calls.empty());
}

}  // namespace
