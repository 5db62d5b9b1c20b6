/*
 * Covers the plan's frame: its creation with one draw per block, the rule that combines an old and
 * a requested kind, and the placing of a block through a layer that may replace the result. The
 * remaining tests pin the conversions for the map builder, the helpers for stride and avenues, the
 * tram starts and the checks that stop the build on a bad index. Draws are compared with a replay,
 * and RecordingLayer turns its calls into text so that their order and arguments can be compared.
 */
#include "sim/city_gen/new_city/plan/frame.hpp"

#include <gtest/gtest.h>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"

namespace {

using namespace plan_fx;
namespace kind = plan::kind;

TEST(PlanFrame, CreateBlocksDrawsOneVariantPerBlockInRowOrder) {
  struct Case {
    std::int32_t w, h;
    // Only 40 x 32 has four avenues each way; one block more in either direction gives six. The
    // stride follows the height, but is never below 32.
    std::size_t avenues, stride;
  } cases[] = {{40, 32, 4, 32}, {41, 32, 6, 32}, {40, 33, 6, 33}, {48, 48, 6, 48}, {80, 64, 6, 64}};
  for (const auto& c : cases) {
    GameRng rng{777};
    const auto p = plan::create_blocks(c.w, c.h, rng);
    ASSERT_TRUE(p) << c.w << "x" << c.h;
    const auto n = static_cast<std::uint64_t>(c.w) * static_cast<std::uint64_t>(c.h);
    EXPECT_EQ(rng.drawn, n);
    EXPECT_EQ(rng.state, after(777, n).state);
    GameRng replay{777};
    bool variants = true;
    // The low two bits of each draw are the variant, matched in the order the blocks are stored.
    // After a mismatch the replay stops advancing, but the result is already false.
    for (const auto& b : p->blocks) variants = variants && b.variant == (replay.next() & 3);
    EXPECT_TRUE(variants);
    EXPECT_EQ(p->claims.size(), static_cast<std::size_t>(c.w) * c.stride);
    EXPECT_EQ(p->plan_stride(), static_cast<std::int32_t>(c.stride));
    // Level 0 with owner 255 is a free claim, so a new plan has nothing taken.
    EXPECT_TRUE(std::all_of(p->claims.begin(), p->claims.end(), [](auto cl) { return cl == plan::Claim{0, 255}; }));
    EXPECT_TRUE(std::all_of(p->blocks.begin(), p->blocks.end(), [](auto& b) { return b.kind == 58 && b.look == 1; }));
    EXPECT_EQ(p->avenue_cols.size(), c.avenues);
    EXPECT_EQ(p->avenue_rows.size(), c.avenues);
    EXPECT_EQ(p->large(), c.avenues == 6);
    EXPECT_EQ(p->river.size(), static_cast<std::size_t>(c.w));
    // One past the last column, so it names no column of the plan yet.
    EXPECT_EQ(p->rail_col, c.w);
    EXPECT_EQ(p->centre, (plan::Pos{0, 0}));
    EXPECT_FALSE(p->landmarks[5].is_set());
    EXPECT_FALSE(p->station);
  }
}

// The limits are inclusive, and each is tried from both sides: 40 and 39, 80 and 81 across, 32 and
// 31, 64 and 65 down. The generator must be untouched after a refusal.
TEST(PlanFrame, SizesOutsideTheRuleAreRefusedBeforeAnyDraw) {
  struct Case {
    std::int32_t w, h;
    bool ok;
  } cases[] = {{40, 32, true}, {80, 64, true}, {41, 33, true}, {30, 20, false}, {39, 32, false},
               {40, 31, false}, {81, 64, false}, {80, 65, false}, {-1, 32, false}, {0, 0, false}};
  for (const auto& c : cases) {
    GameRng rng{5};
    const auto p = plan::create_blocks(c.w, c.h, rng);
    EXPECT_EQ(p.has_value(), c.ok) << c.w << "x" << c.h;
    if (c.ok) continue;
    EXPECT_EQ(rng.drawn, 0u);
    EXPECT_EQ(p.error().kind, sim::city_gen::new_city::build::BuildError::Layout);
    EXPECT_EQ(p.error().layout, "city size " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                                    ": 40 to 80 blocks across and 32 to 64 down");
  }
  EXPECT_EQ(plan::check_size(30, 20).error().debug(),
            "Layout(city size 30 x 20: 40 to 80 blocks across and 32 to 64 down)");
}

// Some pairs combine, and in either order: 34 over 39 and 39 over 34 both give 41. Where a request
// is not applied, the second value is still the requested kind, as for 36 over 20, so a caller has
// to test the flag before storing it.
TEST(PlanFrame, KindRuleCombinesTheOldAndTheRequestedKind) {
  struct Case {
    std::uint32_t old_kind, requested;
    bool applied;
    std::uint32_t result;
  } cases[] = {
      {58, 36, true, 36},  {20, 36, false, 36}, {39, 34, true, 41}, {35, 34, true, 36}, {58, 34, true, 34},
      {20, 35, true, 37},  {34, 35, true, 36},  {0, 35, true, 35},  {20, 39, true, 40}, {34, 39, true, 41},
      {50, 39, true, 39},  {20, 70, true, 70},  {49, 68, true, 68}, {58, 41, true, 41}, {38, 40, false, 40},
      {49, 19, true, 19},  {7, 5, true, 5},     {0, 38, true, 38},  {58, 2, true, 2},   {20, 2, false, 2},
      {58, 58, true, 58},  {255, 15, false, 15},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plan::set_type_result(c.old_kind, c.requested), std::pair(c.applied, c.result))
        << c.old_kind << " <- " << c.requested;
}

TEST(PlanFrame, TypingWritesTheBlockCallsTheLayerAndTakesTheDrawnKind) {
  // kind asked, old kind, look given; block kind, block look, claim level after
  struct Case {
    std::uint32_t requested, old_kind;
    std::uint8_t look;
    std::uint32_t kind;
    std::uint8_t block_look;
  } cases[] = {
      {39, 58, 70, 39, 65},  // a railway over an empty block never keeps a look above 66
      {39, 58, 66, 39, 66},
      {39, 20, 70, 40, 70},  // over the river, an avenue or the station it keeps it
      {39, 34, 68, 41, 68},
      {39, 38, 69, 39, 69},
      {16, 58, 150, 16, 150},
      {16, 20, 150, 20, 150},  // not applied: the block keeps its kind, the layer is called all the same
  };
  for (const auto& c : cases) {
    CityPlan p = blank();
    p.block(5, 7).kind = c.old_kind;
    RecordingLayer layer;
    GameRng rng{1};
    plan::place(p, layer, rng, 5, 7, c.look, c.requested);
    EXPECT_EQ(p.block(5, 7), (plan::BlockPlan{c.kind, c.block_look, p.block(5, 7).variant, 5, 7})) << c.requested;
    // The claim is fixed at the look as given, even where the block's own look is lowered: with 70
    // over an empty block the claim keeps 70 and the block gets 65. It is also fixed where the
    // kind was not applied.
    EXPECT_EQ(p.claim(5, 7), (plan::Claim{c.look, 254}));
    ASSERT_EQ(layer.calls.size(), 1u);
    // The text lists position, requested kind, old kind, combined kind and the look as stored.
    EXPECT_EQ(layer.calls[0].text(), "set_type 5 7 " + std::to_string(c.requested) + " " +
                                         std::to_string(c.old_kind) + " " + std::to_string(c.kind) + " " +
                                         std::to_string(c.block_look));
    EXPECT_EQ(rng.drawn, 0u);
  }
  // A kind the layer hands back replaces the combined one.
  CityPlan p = blank();
  RecordingLayer layer;
  // The log still shows the combined kind 49 in set_type, because the layer answers 77 only
  // afterwards; the block must end with 77.
  layer.drawn_at[{3, 4}] = 77;
  layer.record_drawn_type = true;
  GameRng rng{1};
  plan::type_block(p, rng, layer, 3, 4, 49);
  EXPECT_EQ(p.block(3, 4).kind, 77u);
  EXPECT_EQ(layer.texts(), "set_type 3 4 49 58 49 1\ndrawn_type 77\n");
}

TEST(PlanFrame, ConversionsForTheMapBuilder) {
  CityPlan p = blank();
  p.river[0] = {0, 16, 0};
  // The band's byte is twice the second number plus the first: 17 * 2 + 1 = 35. It wraps at 256,
  // and the offset is carried over with its sign.
  p.river[1] = {1, 17, -2};
  p.river[2] = {1, 200, 1};
  p.block(1, 0) = {36, 9, 2, 1, 0};
  const auto bands = plan::bands_of(p);
  ASSERT_EQ(bands.size(), 40u);
  EXPECT_EQ(bands[0], (sim::world::map::Band{32, 0}));
  EXPECT_EQ(bands[1], (sim::world::map::Band{35, -2}));
  EXPECT_EQ(bands[2], (sim::world::map::Band{145, 1}));  // 400 mod 256, turn bit
  const auto cells = plan::cells_of(p);
  ASSERT_EQ(cells.size(), 1280u);
  // Cell 1 is block (1, 0), so cells run along a row; only kind and look are carried over.
  EXPECT_EQ(cells[1], (sim::world::map::BlockCell{36, 9}));
  EXPECT_EQ(cells[0], (sim::world::map::BlockCell{58, 1}));
}

TEST(PlanFrame, StrideAvenueCountAndFour) {
  CityPlan small;
  small.width = 30;
  small.height = 20;
  EXPECT_EQ(small.plan_stride(), 32);
  EXPECT_EQ(blank(40, 32).plan_stride(), 32);
  EXPECT_EQ(blank(80, 64).plan_stride(), 64);
  EXPECT_EQ(plan::avenue_count(40, 32), 4u);
  EXPECT_EQ(plan::avenue_count(41, 32), 6u);
  EXPECT_EQ(plan::avenue_count(40, 33), 6u);
  const std::int32_t six[] = {1, 2, 3, 4, 5, 6};
  // A count above four is cut to the first four, and a shorter one is filled up with 0.
  EXPECT_EQ(plan::four(six, 6), (std::array<std::int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(plan::four(six, 2), (std::array<std::int32_t, 4>{1, 2, 0, 0}));
}

TEST(PlanFrame, TramStartsFourEachWayOnEveryAvenue) {
  const auto t = plan::tram_starts(40, 32, {3, 12, 21, 27}, {5, 13, 27, 36});
  // Four starts for each of two directions on 4 + 4 avenues make 64. The first list holds rows and
  // fills entries 0 to 31, the second holds columns.
  ASSERT_EQ(t.size(), 64u);
  // An avenue at block 3 runs along tile 3 * 5 + 2 = 17. The route ends at 200, one past the 40 *
  // 5 tiles across, while the opposite direction ends at -1.
  EXPECT_EQ(t[0], (plan::TramRoute{20, 17, 48, 72, 200, 17, 0, 4, 1, 0}));
  EXPECT_EQ(t[1].x, 60);
  EXPECT_EQ(t[4], (plan::TramRoute{20, 17, 48, 24, -1, 17, 0, 4, -1, 0}));
  EXPECT_EQ(t[32], (plan::TramRoute{27, 16, 24, 48, 27, 160, 0, 0, 0, 1}));
  EXPECT_EQ(t[63], (plan::TramRoute{182, 112, 72, 48, 182, -1, 3, 3, 0, -1}));
}

TEST(PlanFrameDeathTest, ABlockOffThePlanStopsTheBuild) {
  CityPlan p = blank();
  // Both indices are the first ones out of range: column 40 of 40, and claim 1280 of 40 * 32.
  EXPECT_DEATH(p.block(40, 0), "block 40,0 off the plan");
  EXPECT_DEATH(p.claim_at(40 * 32), "outside the claims grid");
}

}  // namespace
