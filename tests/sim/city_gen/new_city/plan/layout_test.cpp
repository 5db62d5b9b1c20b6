/*
 * Checks the steps that lay out a city plan (city kind, river, railway, border, centre, landmarks)
 * by what they leave in the plan, by the calls the recording layer keeps and by the exact number
 * of random draws. Some tests run the whole layout over many seeds and check rules that must hold
 * for each; others run one step on a hand-made plan and replay its draws from a second generator
 * with the same seed. The order and count of draws are thus part of what is tested: an added,
 * dropped or swapped draw changes the city that a seed gives. Divergence notes are counted outside
 * the plan, so tests compare them with a count taken beforehand.
 */
#include "sim/city_gen/new_city/plan/layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"
#include "sim/core/divergence.hpp"

namespace {

using namespace plan_fx;
namespace kind = plan::kind;
namespace divergence = sim::core::divergence;

// A 40 x 32 plan laid out from the seed against the recording layer.
struct Laid {
  CityPlan plan;
  GameRng rng;
  RecordingLayer layer;
  plan::Result result;
};
// Creation and layout draw from the same generator, one after the other, so the layout starts from
// the state creation leaves. The result is kept rather than checked here, which lets each test
// assert it with its own seed.
Laid laid(std::uint32_t seed, std::int32_t w = 40, std::int32_t h = 32) {
  Laid l{{}, GameRng{seed}, {}, {}};
  l.plan = *plan::create_blocks(w, h, l.rng);
  l.result = plan::layout(l.plan, l.rng, l.layer);
  return l;
}

bool contains(const std::vector<std::int32_t>& v, std::int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(PlanLayout, TheFirstDrawPicksTheCityKind) {
  struct Case {
    std::int32_t e;
    bool rail, river;
  } cases[] = {{0, false, true}, {1, true, false}, {2, true, true}, {19, true, true}};
  // The value e is the first draw modulo 20: 0 gives a river alone, 1 a railway alone, and 2 and
  // 19 are the two ends of the range that gives both.
  for (const auto& c : cases) {
    // The search tries each seed on a generator of its own, so the one built from s below makes
    // the same first draw again, this time inside city_kind.
    const std::uint32_t s = state_where([&](GameRng& r) { return static_cast<std::int32_t>(r.next() % 20) == c.e; });
    CityPlan p = blank();
    RecordingLayer layer;
    GameRng rng{s};
    plan::city_kind(p, rng);
    EXPECT_EQ(p.has_railway, c.rail) << c.e;
    EXPECT_EQ(p.has_river, c.river) << c.e;
    plan::river_with(p, rng, layer, plan::NORMAL_RIVER);
    if (!c.river) {
      // No river: no draw, every column (0, height, 0), top 5h, bottom h + 4.
      EXPECT_EQ(rng.drawn, 1u);
      EXPECT_TRUE(std::all_of(p.river.begin(), p.river.end(), [](auto& r) { return r == plan::RiverColumn{0, 32, 0}; }));
      // With h = 32 the top is 5 * 32 = 160 and the bottom 32 + 4 = 36. The top lies past the
      // bottom, so no position falls between them.
      EXPECT_EQ(p.river_top, 160);
      EXPECT_EQ(p.river_bottom, 36);
      EXPECT_EQ(p.river_row, 32);
      EXPECT_TRUE(p.layout_report.river_draws.empty());
    }
    // A river takes a varying number of draws, so the railway's share is measured from here and
    // not from zero.
    const std::uint64_t before = rng.drawn;
    plan::rail(p, rng, layer);
    if (!c.rail) {
      // No railway: no draw, the train at row h / 2 with found set, no station.
      EXPECT_EQ(rng.drawn, before);
      EXPECT_EQ(p.rail_col, 40);
      EXPECT_FALSE(p.station);
      // The text is compared from the train record to its end, so the test also fails if anything
      // is recorded after the call.
      EXPECT_EQ(layer.texts().substr(layer.texts().find("train")), "train 1 16\ncall 5420672 1 1\n");
    }
    // Stepping a new generator the same number of times must reach the same state, which shows
    // that the count and the state moved together.
    EXPECT_EQ(rng.state, after(s, rng.drawn).state);
  }
}

TEST(PlanLayout, TheRiverStaysInItsBandAndNeverTurnsByTheEastEdge) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    const Laid l = laid(seed);
    ASSERT_TRUE(l.result);
    const CityPlan& p = l.plan;
    if (!p.has_river) continue;
    const auto draws = p.layout_report.river_draws;
    ASSERT_FALSE(draws.empty());
    EXPECT_LE(draws[0], 3) << seed;  // start row 16 + (draw & 3)
    // Both start beyond the band of rows 15 to 20, so the first column replaces them.
    std::int32_t low = 99, high = 0;
    for (std::int32_t x = 0; x < p.width; ++x) {
      const auto& c = p.river[static_cast<std::size_t>(x)];
      // On a plan 40 wide this means that columns 38 and 39 have to be straight.
      EXPECT_TRUE(c.turn == 0 || x < p.width - 2) << seed << " column " << x;
      // A column holds the river from its row to row + step, so both ends are checked. The band is
      // one row wider on each side than the start rows 16 to 19. The braces give both list
      // elements the same type, which the loop needs.
      for (const std::int32_t r : {std::int32_t{c.row}, c.row + c.step}) {
        EXPECT_GE(r, 15) << seed;
        EXPECT_LE(r, 20) << seed;
        low = std::min(low, r), high = std::max(high, r);
      }
      // A turning column is left out here; in a straight one the river's block may have become a
      // bridge under an avenue or the railway.
      if (c.turn == 0) {
        const std::uint32_t k = p.block(x, c.row).kind;
        EXPECT_TRUE(k == kind::RIVER || k == kind::BRIDGE || k == kind::RAIL_BRIDGE) << seed << " column " << x;
      }
    }
    // River bounds count five to a block row. A river between rows 15 and 20 needs a top of at
    // most 75 and a bottom of at least 5 * 20 + 4 = 104.
    EXPECT_LE(p.river_top, 5 * low);
    EXPECT_GE(p.river_bottom, 5 * high + 4);
  }
}

TEST(PlanLayout, AvenuesCrossTheRiverAndTheRailwayAsTheRuleSays) {
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const Laid l = laid(seed);
    ASSERT_TRUE(l.result);
    const CityPlan& p = l.plan;
    for (const std::int32_t c : p.avenue_cols) {
      EXPECT_NE(c, p.rail_col);
      // The river has to be straight where an avenue crosses, so its row alone tells below where
      // the bridge stands.
      EXPECT_EQ(p.river[static_cast<std::size_t>(c)].turn, 0);
      for (std::int32_t y = 0; y < p.height; ++y) {
        const bool river = p.has_river && p.river[static_cast<std::size_t>(c)].row == y;
        // The order of the choices matters: the river wins over a crossing, and a crossing over
        // the plain avenue.
        const std::uint32_t want = river ? kind::BRIDGE : contains(p.avenue_rows, y) ? kind::CROSSING : kind::AVENUE_V;
        EXPECT_EQ(p.block(c, y).kind, want) << seed << " " << c << "," << y;
      }
    }
    for (const std::int32_t r : p.avenue_rows) {
      if (p.has_railway) {
        EXPECT_EQ(p.block(p.rail_col, r).kind, kind::RAIL_CROSSING) << seed;
        // A station on an avenue row would take the block that has to be the rail crossing.
        if (p.station) {
          EXPECT_NE(p.station->y, r);
        }
      }
    }
    // The station stays a station; the railway covers every other row.
    if (p.station) {
      EXPECT_EQ(p.block(p.station->x, p.station->y).kind, kind::STATION);
      for (std::int32_t y = 0; y < p.height; ++y) {
        const std::uint32_t k = p.block(p.rail_col, y).kind;
        EXPECT_TRUE(y == p.station->y || k == kind::RAILWAY || k == kind::RAIL_BRIDGE || k == kind::RAIL_CROSSING)
            << seed << " row " << y;
        if (y != p.station->y) {
          EXPECT_EQ(p.claim(p.rail_col, y).owner, plan::FIXED);
        }
      }
    }
  }
}

TEST(PlanLayout, AStationSearchThatRunsOutLeavesNoStation) {
  // Every row the search can draw (5..26) is taken in every railway column
  // it can draw (4..9, 30..35).
  auto fixture = [] {
    // The river serves as an obstacle here: a station needs an empty block, while the railway can
    // still cross as a bridge.
    CityPlan p = blank();
    p.has_railway = true;
    for (std::int32_t y = 5; y <= 26; ++y)
      for (std::int32_t x : {4, 5, 6, 7, 8, 9, 30, 31, 32, 33, 34, 35}) p.block(x, y).kind = kind::RIVER;
    return p;
  };
  CityPlan p = fixture();
  RecordingLayer layer;
  GameRng rng{4242};
  plan::rail(p, rng, layer);
  EXPECT_FALSE(p.station);
  // Two column draws, 64 station tries, one look per row.
  EXPECT_EQ(rng.drawn, 2u + 64u + 32u);
  EXPECT_EQ(rng.state, after(4242, 98).state);
  // The last station try is draw 2 + 64 = 66, so 65 draws are skipped to replay it. The train gets
  // this row even though the search failed.
  const std::int32_t last = static_cast<std::int32_t>(after(4242, 65).next() % 22) + 5;
  const auto trains = layer.of(Op::Train);
  ASSERT_EQ(trains.size(), 1u);
  EXPECT_EQ(trains[0].text(), "train 0 " + std::to_string(last));
  EXPECT_EQ(layer.of(Op::SetType).size(), 32u);
  for (std::int32_t y = 0; y < 32; ++y) {
    const std::uint32_t k = p.block(p.rail_col, y).kind;
    // Rows 5 to 26 held river, so the railway turns them into bridges; the empty rows above and
    // below become plain track.
    EXPECT_EQ(k, y >= 5 && y <= 26 ? kind::RAIL_BRIDGE : kind::RAILWAY) << y;
    const std::uint8_t look = p.claim(p.rail_col, y).level;
    EXPECT_TRUE(look >= 62 && look <= 70);
    // The claim keeps the look as drawn, while the block of a plain track shows 65 in place of 67
    // and above. A drawn 68 shows as 65 on row 3 but stays 68 on the bridge at row 10.
    EXPECT_EQ(p.block(p.rail_col, y).look, k == kind::RAILWAY && look >= 67 ? 65 : look);
  }
  EXPECT_EQ(layer.calls.back().text(), "call 5420672 1 1");

  // Found on the very last try: the station is placed, the train is told
  // it was not found.
  CityPlan q = fixture();
  // Row 10 is opened in each column the railway can draw, so the seed search below needn't care
  // which column comes up.
  for (std::int32_t x : {4, 5, 6, 7, 8, 9, 30, 31, 32, 33, 34, 35}) q.block(x, 10).kind = kind::EMPTY;
  // The seed must pass over the two column draws, miss row 10 (5 + 5) in 63 tries and meet it in
  // the 64th.
  const std::uint32_t s = state_where([](GameRng& r) {
    r.next(), r.next();
    for (int t = 0; t < 63; ++t)
      if (r.next() % 22 == 5) return false;
    return r.next() % 22 == 5;
  });
  RecordingLayer last_layer;
  GameRng r2{s};
  plan::rail(q, r2, last_layer);
  ASSERT_TRUE(q.station);
  EXPECT_EQ(q.station->y, 10);
  EXPECT_EQ(last_layer.of(Op::Train)[0].text(), "train 0 10");
  // The station's own row takes no look from the railway, hence 31 looks and not 32.
  EXPECT_EQ(r2.drawn, 2u + 64u + 31u);
}

TEST(PlanLayout, TheBorderTypesEmptyRingBlocksAndFixesEveryTypedBlock) {
  // Three of the blocks typed below lie where the border works, two on the ring and one in a
  // corner square. The fourth lies inside, to show that claims are fixed there too.
  CityPlan p = blank();
  p.block(0, 5).kind = kind::RIVER;
  p.block(39, 10).kind = kind::AVENUE_V;
  p.block(1, 1).kind = kind::RAILWAY;  // a corner square's block
  p.block(12, 12).kind = kind::RIVER;  // inside
  RecordingLayer layer;
  GameRng rng{99};
  plan::border(p, rng, layer);
  // 140 ring blocks and 16 corner-square blocks, three of them typed before.
  EXPECT_EQ(rng.drawn, 140u + 16u - 3u);
  EXPECT_EQ(rng.state, after(99, 153).state);
  const auto typed = layer.of(Op::SetType);
  ASSERT_EQ(typed.size(), 153u);
  EXPECT_EQ(typed[0].values()[0], 0);
  EXPECT_EQ(typed[0].values()[1], 0);
  EXPECT_EQ(typed[1].values()[1], 31);  // (0, 0), then (0, 31)
  // The top and bottom rows come first, two calls for each of the 40 columns, which fills indexes
  // 0 to 79.
  EXPECT_EQ(typed[80].values()[0], 0);  // then the columns from row 1: (0, 1), (39, 1)
  EXPECT_EQ(typed[80].values()[1], 1);
  EXPECT_EQ(typed[81].values()[0], 39);
  // The corner squares come last: (1, 1) is taken, so (38, 1), (38, 30),
  // (1, 30), then (2, 1) ...
  auto at = [&](std::size_t i) { return std::pair{typed[i].values()[0], typed[i].values()[1]}; };
  // The side columns have 2 * 30 blocks, two of them typed before, so they make 58 calls and the
  // corner squares start at 80 + 58 = 138.
  EXPECT_EQ(at(138), (std::pair<std::int64_t, std::int64_t>{38, 1}));
  EXPECT_EQ(at(140), (std::pair<std::int64_t, std::int64_t>{1, 30}));
  EXPECT_EQ(at(141), (std::pair<std::int64_t, std::int64_t>{2, 1}));
  // One draw belongs to each typed block, in the order of the calls, so walking the calls replays
  // the looks. They run from 67 to 79.
  GameRng looks{99};
  for (const auto& c : typed) {
    const auto x = static_cast<std::int32_t>(c.values()[0]), y = static_cast<std::int32_t>(c.values()[1]);
    const auto look = static_cast<std::uint8_t>(looks.next() % 13 + 67);
    EXPECT_EQ(p.block(x, y).kind, kind::OUTSKIRTS);
    EXPECT_EQ(p.block(x, y).look, look);
    EXPECT_EQ(p.claim(x, y), (plan::Claim{look, plan::FIXED}));
  }
  // Blocks typed before the border keep level 0, as no look is drawn for them, but their owner
  // still becomes FIXED. The empty inner block checked afterwards stays free.
  for (const auto& [x, y] : {std::pair{0, 5}, {39, 10}, {1, 1}, {12, 12}})
    EXPECT_EQ(p.claim(x, y), (plan::Claim{0, plan::FIXED})) << x << "," << y;
  EXPECT_EQ(p.claim(12, 13).owner, plan::FREE);
}

TEST(PlanLayout, ACentreWindowWithNoEmptyBlockTakesItsMiddleWithoutRetries) {
  CityPlan p = blank();
  p.avenue_cols = {5, 12, 28, 36};
  p.avenue_rows = {4, 11, 22, 27};
  // The window is the 5 x 5 blocks around (20, 16), all taken, so no draw could find an empty one.
  for (std::int32_t y = 14; y <= 18; ++y)
    for (std::int32_t x = 18; x <= 22; ++x) p.block(x, y).kind = kind::RIVER;
  const auto notes = divergence::count(plan::NOTE_NO_CENTRE);
  RecordingLayer layer;
  GameRng rng{3};
  plan::centre(p, rng, layer);
  EXPECT_EQ(divergence::count(plan::NOTE_NO_CENTRE), notes + 1);
  EXPECT_EQ(p.centre, (plan::Pos{20, 16}));
  EXPECT_EQ(rng.drawn, 1u);  // its look only
  EXPECT_EQ(p.block(20, 16).kind, kind::RIVER);
  // The middle block keeps its river kind; just its claim changes, with a level from 195 to 205
  // taken from the first draw of the seed.
  EXPECT_EQ(p.claim(20, 16), (plan::Claim{static_cast<std::uint8_t>(GameRng{3}.next() % 11 + 195), plan::FIXED}));
}

TEST(PlanLayout, LandmarksKeepTheirDistanceAndAQuadrantWithoutRoomGetsNone) {
  // Over real layouts: each landmark in its quadrant's window, at distance 3
  // or more from every other.
  for (std::uint32_t seed = 0; seed < 100; ++seed) {
    const Laid l = laid(seed);
    const auto& m = l.plan.landmarks;
    const plan::Pos c = l.plan.centre;
    for (std::size_t i = 0; i < 6; ++i) {
      if (!m[i].is_set()) continue;
      // The signs turn each quadrant's offset positive, so one range fits all six. Odd landmarks
      // lie east and even ones west; 2 and 3 lie south, while 4 and 5 share the northern quadrants
      // with 0 and 1.
      const std::int32_t dx = (m[i].x - c.x) * (i % 2 ? 1 : -1), dy = (m[i].y - c.y) * (i % 4 >= 2 ? 1 : -1);
      EXPECT_TRUE(dx >= 2 && dx <= 5 && dy >= 2 && dy <= 5) << seed << " landmark " << i;
      EXPECT_EQ(l.plan.block(m[i].x, m[i].y).kind, kind::LANDMARK);
      for (std::size_t j = 0; j < i; ++j)
        if (m[j].is_set()) {
          EXPECT_GE(std::abs(m[i].x - m[j].x) + std::abs(m[i].y - m[j].y), 3) << seed;
        }
    }
  }

  // A hand-made plan: one open block per quadrant, so that landmarks 4 and
  // 5 find none; they draw nothing and are left out.
  CityPlan p = blank();
  fill(p, kind::OUTSKIRTS);
  p.centre = {20, 16};
  // In order north-west, north-east, south-west and south-east of the centre, each within the 2 to
  // 5 offsets: (17, 13) is 3 west and 3 north. Landmarks 0 and 1 use up the northern blocks that 4
  // and 5 would need.
  const plan::Pos open[4] = {{17, 13}, {24, 12}, {16, 19}, {23, 20}};
  for (const auto& o : open) p.block(o.x, o.y).kind = kind::EMPTY;
  const auto notes = divergence::count(plan::NOTE_NO_LANDMARK);
  RecordingLayer layer;
  const std::uint32_t seed = 31337;
  GameRng rng{seed};
  plan::landmarks(p, rng, layer);
  EXPECT_EQ(divergence::count(plan::NOTE_NO_LANDMARK), notes + 2);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(p.landmarks[i], open[i]);
  EXPECT_FALSE(p.landmarks[4].is_set());
  EXPECT_FALSE(p.landmarks[5].is_set());
  // Each of the four draws offset pairs until it meets its block, then a look.
  GameRng replay{seed};
  std::uint64_t draws = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::int32_t want_dx = std::abs(open[i].x - 20), want_dy = std::abs(open[i].y - 16);
    for (;;) {
      // An offset is the low two bits plus 2, so 2 to 5, with the column drawn before the row.
      // Swapping the two would replay a different search.
      const std::int32_t dx = static_cast<std::int32_t>(replay.next() & 3) + 2;
      const std::int32_t dy = static_cast<std::int32_t>(replay.next() & 3) + 2;
      draws += 2;
      if (dx == want_dx && dy == want_dy) break;
    }
    replay.next();
    ++draws;
  }
  EXPECT_EQ(rng.drawn, draws);
  EXPECT_EQ(rng.state, replay.state);
}

// With this seed at least one landmark finds no room; the layout must still succeed, leave it
// unset and raise the note.
TEST(PlanLayout, TheSeedOfAHangingLandmarkGivesACity) {
  const auto notes = divergence::count(plan::NOTE_NO_LANDMARK);
  const Laid l = laid(79203);
  ASSERT_TRUE(l.result);
  EXPECT_GT(divergence::count(plan::NOTE_NO_LANDMARK), notes);
  EXPECT_TRUE(std::any_of(l.plan.landmarks.begin(), l.plan.landmarks.end(), [](auto& m) { return !m.is_set(); }));
}

TEST(PlanLayout, AWholeLayoutIsTheSameFromTheSameState) {
  const Laid a = laid(20240601), b = laid(20240601);
  ASSERT_TRUE(a.result);
  EXPECT_EQ(a.plan, b.plan);
  // The plan alone wouldn't show a changed order of calls to the layer, so the records are
  // compared as well.
  EXPECT_EQ(a.layer.calls, b.layer.calls);
  EXPECT_EQ(a.rng.state, b.rng.state);
  EXPECT_EQ(a.rng.drawn, b.rng.drawn);
}

TEST(PlanLayout, AWrongSizeIsRefusedBeforeAnyDraw) {
  CityPlan p = blank();
  // Just the width field is changed, on a plan created at 40 x 32, so the refusal has to come from
  // the size check at the start.
  p.width = 30;
  RecordingLayer layer;
  GameRng rng{1};
  const auto r = plan::layout(p, rng, layer);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().layout, "city size 30 x 32: 40 to 80 blocks across and 32 to 64 down");
  EXPECT_EQ(rng.drawn, 0u);
  EXPECT_TRUE(layer.calls.empty());
}

}  // namespace
