#include "sim/city_gen/new_city/plan/docks.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"
#include "sim/city_gen/new_city/plan/sites.hpp"

namespace {

using namespace plan_fx;
namespace kind = plan::kind;

// Every claim fixed but the given blocks'.
void fix_all_but(CityPlan& p, std::initializer_list<plan::Pos> free) {
  for (auto& c : p.claims) c = {0, plan::FIXED};
  for (const auto& f : free) p.claim(f.x, f.y) = {};
}

TEST(PlanStep10, TheSpiralWalksLegsOfOneOneTwoTwoAndStopsAfter1280Moves) {
  CityPlan p = blank();
  fix_all_but(p, {{9, 9}});
  // From (10, 10) east: (11, 10); south (11, 11); west (10, 11), (9, 11);
  // north (9, 10), (9, 9).
  EXPECT_EQ(plan::dock_spiral(p, {10, 10}, 1, 0), (plan::Pos{9, 9}));
  // Westwards first, the turns go the other way round the same rule.
  fix_all_but(p, {{11, 11}});
  EXPECT_EQ(plan::dock_spiral(p, {10, 10}, -1, 0), (plan::Pos{11, 11}));
  // Nothing free: the 1280th block, whatever it is. Legs of 1, 1, 2, 2, ...
  // 35, 35 make 1260 moves and end 18 east and 18 south of the start; then
  // 20 moves of the westward leg of 36.
  fix_all_but(p, {});
  const plan::Pos end = plan::dock_spiral(p, {10, 10}, 1, 0);
  EXPECT_EQ(end, (plan::Pos{10 + 18 - 20, 10 + 18}));
  // With a river only blocks just above or below it are taken.
  CityPlan r = blank();
  r.has_river = true;
  for (auto& c : r.river) c = {0, 16, 0};
  r.river[12] = {1, 16, -2};
  fix_all_but(r, {{11, 10}, {12, 13}});
  EXPECT_EQ(plan::dock_spiral(r, {12, 16}, 0, -1), (plan::Pos{12, 13}));  // 16 - 2 - 1
}

TEST(PlanStep10, DocksOnTheRiverBesideTheRailwayAndTheirSeed) {
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    const auto run = synth::plan_layer::run_plan(seed, 40, 32);
    ASSERT_TRUE(run);
    const CityPlan& p = run->plan;
    const plan::Pos d = p.dock;
    ASSERT_TRUE(p.on_plan(d.x, d.y));
    // The dock seed is the last one, with its own floor and kind.
    const plan::GrowthSeed& s = p.seeds.back();
    EXPECT_EQ((plan::Pos{s.x, s.y}), d);
    EXPECT_EQ(s.floor, 64);
    EXPECT_EQ(s.grown_kind, 11);
    EXPECT_TRUE(s.quota >= 46 && s.quota <= 55);
    EXPECT_TRUE(s.look >= 145 && s.look <= 155);
    const auto no_docks = run->layer.of(Op::NoDocks).size();
    if (p.has_river) {
      const auto& c = p.river[static_cast<std::size_t>(d.x)];
      EXPECT_TRUE(d.y == c.row - 1 || d.y == c.row + 1 || d.y == c.row + c.step - 1 || d.y == c.row + c.step + 1);
      EXPECT_EQ(p.block(d.x, d.y).kind, 9u);
      EXPECT_EQ(no_docks, 0u);
      for (const plan::Pos b : p.dock_sites) {
        const std::int32_t r = p.river[static_cast<std::size_t>(b.x)].row;
        EXPECT_TRUE(b.y == r - 1 || b.y == r + 1) << seed;
        EXPECT_LE(std::abs(b.x - d.x), 4);
      }
    } else {
      EXPECT_EQ(no_docks, 1u);
    }
    EXPECT_EQ(p.block(p.dock_sites[0].x, p.dock_sites[0].y).kind, 8u);
    EXPECT_EQ(p.block(p.dock_sites[1].x, p.dock_sites[1].y).kind, 6u);
  }
}

// A riverless plan whose railway column is 1; every block taken and fixed
// but the given ones.
CityPlan riverless(std::initializer_list<plan::Pos> open, std::initializer_list<plan::Pos> free) {
  CityPlan p = blank();
  p.avenue_cols = {5, 13, 27, 36};
  p.avenue_rows = {4, 11, 22, 27};
  p.has_railway = true;
  p.rail_col = 1;
  for (auto& c : p.river) c = {0, 32, 0};
  fill(p, kind::OUTSKIRTS);
  for (const auto& o : open) p.block(o.x, o.y).kind = kind::EMPTY;
  fix_all_but(p, free);
  return p;
}

TEST(PlanStep10, WithoutARiverThereAreNoDocksAndOffMapColumnsStillDrawTheirRow) {
  // The dock: the only free block; beside it (offsets of column 0 reach
  // -4..4, rows 11..22): two open blocks.
  CityPlan p = riverless({{3, 15}, {2, 12}, {0, 16}}, {{0, 16}});
  RecordingLayer layer;
  const std::uint32_t seed = 606;
  GameRng rng{seed};
  ASSERT_TRUE(plan::docks(p, rng, layer));
  EXPECT_EQ(p.dock, (plan::Pos{0, 16}));
  EXPECT_EQ(layer.of(Op::NoDocks).size(), 1u);
  EXPECT_EQ(p.block(0, 16).kind, kind::EMPTY);  // only a claim level
  // The replay: the start row, direction and sign, the dock's look; then per
  // side block tries of a column and a row draw (also off the map), a look;
  // the seed's draw.
  GameRng r{seed};
  for (int i = 0; i < 4; ++i) r.next();
  std::vector<plan::Pos> open{{3, 15}, {2, 12}};
  std::vector<plan::Pos> got;
  for (int n = 0; n < 2; ++n) {
    for (;;) {
      const std::int32_t v = static_cast<std::int32_t>(r.next() & 7) - 4;
      const std::int32_t x = v >= 0 ? v + 1 : v;
      const std::int32_t y = 11 + static_cast<std::int32_t>(r.next() % 12);
      const auto it = std::find(open.begin(), open.end(), plan::Pos{x, y});
      if (it == open.end()) continue;
      got.push_back(*it);
      open.erase(it);
      break;
    }
    r.next();
  }
  const std::int32_t q = static_cast<std::int32_t>(r.next() % 10) + 46;
  EXPECT_EQ(rng.drawn, r.drawn);
  EXPECT_EQ(rng.state, r.state);
  EXPECT_EQ(p.dock_sites[0], got[0]);
  EXPECT_EQ(p.dock_sites[1], got[1]);
  // Unclaimed, the dock takes the seed's index.
  ASSERT_EQ(p.seeds.size(), 1u);
  EXPECT_EQ(p.seeds[0].quota, q);
  EXPECT_EQ(p.claim(0, 16).owner, 0);
  EXPECT_EQ(p.claim(0, 16).level, p.seeds[0].look);

  // A park asked there is a growth seed's block; the second of two equal
  // asks is refused even when the first was.
  plan::LayoutEdit edit;
  edit.parks = {{-1, 0}, {5, 5}, {5, 5}, {0, 16}, {2, 30}, {2, 30}, {40, 3}};
  p.block(2, 30).kind = kind::EMPTY;
  p.claim(2, 30) = {};
  p.layout_edit = edit;
  p.layout_report = {};
  RecordingLayer parks;
  GameRng pr{5};
  plan::edit_parks(p, pr, parks);
  EXPECT_EQ(pr.drawn, 1u);
  const auto look = static_cast<std::uint8_t>(GameRng{5}.next() % 13 + 67);
  EXPECT_EQ(p.block(2, 30).kind, kind::OUTSKIRTS);
  EXPECT_EQ(p.block(2, 30).look, look);
  EXPECT_EQ(p.claim(2, 30), (plan::Claim{look, plan::FIXED}));
  const auto report = p.layout_report;
  EXPECT_EQ(report.parks, (std::vector<plan::Pos>{{2, 30}}));
  EXPECT_EQ(report.notes, (std::vector<std::string>{"park -1,0: off the map", "park 5,5: block taken (type 0x0)",
                                                    "park 5,5: chosen twice",
                                                    "park 0,16: a growth seed's block", "park 2,30: chosen twice",
                                                    "park 40,3: off the map"}));
}

TEST(PlanStep10, ADockSideWithoutRoomIsALayoutError) {
  CityPlan p = riverless({}, {{0, 16}});
  RecordingLayer layer;
  GameRng rng{1};
  const auto r = plan::docks(p, rng, layer);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().layout, "step 10: no empty block beside the dock");
  EXPECT_EQ(rng.drawn, 4u);  // the spiral's start and the dock's look only
}

TEST(PlanStep10, FencedLotsAndTheirDecorations) {
  std::size_t inner = 0;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const auto run = synth::plan_layer::run_plan(seed, 40, 32);
    ASSERT_TRUE(run);
    const auto fences = run->layer.of(Op::Fences);
    const auto lots = run->layer.of(Op::Lot);
    const auto decorations = run->layer.of(Op::Decorate);
    std::size_t fenced = 0;
    for (const auto& l : lots) fenced += l.values()[3] == 1;
    EXPECT_EQ(fenced, decorations.size());
    std::size_t k = 0;
    for (const auto& f : fences) {
      const auto x = f.values()[0], y = f.values()[1], w = f.values()[2], h = f.values()[3];
      EXPECT_TRUE(w >= 2 && w <= 4 && h >= 2 && h <= 3) << seed;
      for (std::int64_t c = 0; c < w; ++c)
        for (std::int64_t r = 0; r < h; ++r, ++k) {
          ASSERT_LT(k, decorations.size());
          const auto& d = decorations[k].values();
          EXPECT_EQ(d[0], x + c);
          EXPECT_EQ(d[1], y + r);
          const bool middle = c > 0 && c < w - 1 && r > 0 && r < h - 1;
          inner += middle;
          EXPECT_TRUE(middle ? d[2] >= 50 && d[2] <= 74 : d[2] >= 35 && d[2] <= 49);
          const auto code = plan::edge_code(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r),
                                            static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
          EXPECT_EQ(d[3], plan::EDGE_KIND[static_cast<std::size_t>(code)]);
        }
    }
    EXPECT_EQ(k, decorations.size());
  }
  EXPECT_GT(inner, 0u);  // some lot was 3 by 3 or 4 by 3
}

TEST(PlanStep10, UnclaimedBlocksTakeTheAverageOfTheirNeighbours) {
  CityPlan p = blank();
  fill(p, 11);
  for (std::int32_t y = 8; y <= 12; ++y)
    for (std::int32_t x = 28; x <= 32; ++x) p.block(x, y).kind = kind::RIVER;
  p.block(30, 10).kind = kind::EMPTY;
  fix_all_but(p, {{0, 0}, {30, 10}});
  RecordingLayer layer;
  const std::uint32_t seed = 44;
  GameRng rng{seed};
  plan::fill_unclaimed(p, rng, layer);
  // (0, 0): 8 neighbours of kind 11, 38..42 each; (30, 10): 24 river
  // neighbours, 76..84 each.
  EXPECT_EQ(rng.drawn, 8u + 24u);
  EXPECT_EQ(rng.state, after(seed, 32).state);
  GameRng r{seed};
  std::int32_t a = 0, b = 0;
  for (int i = 0; i < 8; ++i) a += static_cast<std::int32_t>(r.next() % 5) + 38;
  for (int i = 0; i < 24; ++i) b += static_cast<std::int32_t>(r.next() % 9) + 76;
  EXPECT_EQ(p.block(0, 0).look, a / 8);
  EXPECT_EQ(p.block(0, 0).kind, 11u);  // not empty: it keeps its kind
  EXPECT_EQ(p.block(30, 10).kind, 2u);
  EXPECT_EQ(p.block(30, 10).look, b / 24);
  const auto typed = layer.of(Op::SetType);
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(typed[0].text(), "set_type 0 0 2 11 11 " + std::to_string(a / 8));
  EXPECT_EQ(typed[1].text(), "set_type 30 10 2 58 2 66");  // typed with 66, then its average
}

TEST(PlanStep10, TheFourStepsLeaveNoBlockUnassigned) {
  for (const auto& [w, h] : {std::pair{40, 32}, {80, 64}})
    for (std::uint32_t seed = 100; seed < 106; ++seed) {
      const auto run = synth::plan_layer::run_plan(seed, w, h);
      ASSERT_TRUE(run) << run.error().debug();
      for (const auto& b : run->plan.blocks) EXPECT_NE(b.kind, kind::EMPTY) << seed;
      EXPECT_EQ(run->layer.calls.back().op, Op::Finish);
      // The same steps once more, through the unused driver of all four.
      GameRng again{seed};
      CityPlan p = *plan::create_blocks(w, h, again);
      RecordingLayer layer;
      ASSERT_TRUE(plan::economy_new(p, again, layer));
      EXPECT_EQ(p, run->plan);
      EXPECT_EQ(again.state, run->rng.state);
    }
}

}  // namespace
