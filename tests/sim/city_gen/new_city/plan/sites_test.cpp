#include "sim/city_gen/new_city/plan/sites.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sim/city_gen/new_city/plan/choices.hpp"
#include "sim/city_gen/new_city/plan/layout.hpp"
#include "sim/city_gen/new_city/plan/plan_fx.hpp"

namespace {

using namespace plan_fx;
namespace nc = sim::city_gen::new_city;
namespace kind = plan::kind;

// Avenues 5, 13, 27, 36 and 4, 11, 22, 27: the central block runs from
// column 14 to 26 and from row 12 to 21.
CityPlan framed() {
  CityPlan p = blank();
  p.avenue_cols = {5, 13, 27, 36};
  p.avenue_rows = {4, 11, 22, 27};
  p.river_top = 80, p.river_bottom = 104;
  return p;
}

std::int32_t manhattan(plan::Pos a, plan::Pos b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

TEST(PlanStep8, SitesKeepTheirRulesOnLaidOutCities) {
  for (const bool nc1 : {false, true})
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
      GameRng rng{seed};
      CityPlan p = *plan::create_blocks(40, 32, rng);
      p.faults.set("NC1", nc1);
      RecordingLayer layer;
      ASSERT_TRUE(plan::layout(p, rng, layer));
      ASSERT_TRUE(plan::place_sites(p, rng, layer));
      for (std::size_t i = 0; i < 6; ++i) {
        const plan::Pos s = p.core_sites[i];
        const std::int32_t west = p.avenue_cols[1] + 1, east = p.avenue_cols[2] - 1;
        const std::int32_t north = p.avenue_rows[1] + 1, south = p.avenue_rows[2] - 1;
        EXPECT_TRUE(((s.x == west || s.x == east) && s.y >= north && s.y <= south) ||
                    ((s.y == north || s.y == south) && s.x >= west && s.x <= east))
            << seed;
        for (std::size_t j = 0; j < i; ++j) EXPECT_GE(manhattan(plan::core_site_seen(p, j), s), 3) << seed;
      }
      const auto crossings = plan::outer_crossings(p);
      for (std::size_t i = 0; i < 4; ++i) {
        const plan::Pos c = crossings[i], a = p.kind16_sites[i], b = p.kind4_sites[i], d = p.kind7_sites[i];
        EXPECT_TRUE(std::abs(a.x - c.x) == 1 && std::abs(a.y - c.y) == 1) << seed;
        for (const plan::Pos s : {b, d})
          EXPECT_TRUE(s.x != c.x && s.y != c.y && std::abs(s.x - c.x) <= 4 && std::abs(s.y - c.y) <= 4) << seed;
        EXPECT_EQ(p.block(a.x, a.y).kind, 16u);
        EXPECT_TRUE(p.claim(a.x, a.y).level >= 145 && p.claim(a.x, a.y).level <= 155);
      }
      for (const plan::Pos s : p.pair_sites) {
        const std::uint32_t k = p.block(s.x, s.y).kind;
        EXPECT_TRUE(k >= 68 && k <= 70) << seed;
      }
    }
}

TEST(PlanStep8, CoreSearchesThatRunOutTakeTheirLastCandidate) {
  CityPlan p = framed();
  for (std::int32_t y = 12; y <= 21; ++y) p.block(14, y).kind = p.block(26, y).kind = kind::RIVER;
  for (std::int32_t x = 14; x <= 26; ++x) p.block(x, 12).kind = p.block(x, 21).kind = kind::RIVER;
  RecordingLayer layer;
  const std::uint32_t seed = 8086;
  GameRng rng{seed};
  ASSERT_TRUE(plan::core_sites(p, rng, layer));
  // The replay: a side unlike the last, 24 - count candidates (the sites seen
  // divided by 5 are far from every edge, so none is dropped), a look.
  GameRng r{seed};
  std::int32_t prev = -1;
  const std::uint32_t kinds[] = {42, 51, 54, 44, 43, 46};
  for (std::size_t count = 0; count < 6; ++count) {
    std::int32_t side = 0;
    do side = static_cast<std::int32_t>(r.next() & 3);
    while (side == prev);
    prev = side;
    plan::Pos at;
    for (std::size_t t = count + 1; t <= 24; ++t) {
      const auto d = static_cast<std::int32_t>(r.next());
      at = side == 0 ? plan::Pos{14, 12 + d % 10}
         : side == 1 ? plan::Pos{14 + d % 13, 12}
         : side == 2 ? plan::Pos{26, 12 + d % 10}
                     : plan::Pos{14 + d % 13, 21};
    }
    const auto look = static_cast<std::uint8_t>(r.next() % 9 + 66);
    EXPECT_EQ(p.core_sites[count], at) << count;
    EXPECT_TRUE(p.core_taken[count]);
    // The set_type call carries the look; a later site on the same block
    // writes the claim again.
    EXPECT_EQ(layer.of(Op::SetType)[count].values()[5], look);
    const auto call = layer.of(Op::SetType)[count];
    EXPECT_EQ(call.values()[2], kinds[count]);
    EXPECT_EQ(call.values()[3], kind::RIVER);
    EXPECT_EQ(call.values()[4], kind::RIVER);  // the kind stays
  }
  EXPECT_EQ(rng.drawn, r.drawn);
  EXPECT_EQ(rng.state, r.state);
  for (const plan::Pos s : p.core_sites) EXPECT_EQ(p.claim(s.x, s.y).owner, plan::FIXED);
  EXPECT_EQ(plan::core_site_seen(p, 0), (plan::Pos{p.core_sites[0].x / 5, p.core_sites[0].y / 5}));
  p.faults.set("NC1", true);
  EXPECT_EQ(plan::core_site_seen(p, 0), p.core_sites[0]);
}

TEST(PlanStep8, ACoreSiteTwoFromAnEarlierOneIsDroppedAndOneThreeAwayTaken) {
  // Only two blocks of the central block's edges are open, both on its west
  // edge; every other site lands on a taken block.
  auto both_sites = [](plan::Pos a, plan::Pos b, std::uint32_t seed) {
    CityPlan p = framed();
    for (std::int32_t y = 12; y <= 21; ++y) p.block(14, y).kind = p.block(26, y).kind = kind::RIVER;
    for (std::int32_t x = 14; x <= 26; ++x) p.block(x, 12).kind = p.block(x, 21).kind = kind::RIVER;
    p.block(a.x, a.y).kind = p.block(b.x, b.y).kind = kind::EMPTY;
    p.faults.set("NC1", true);
    RecordingLayer layer;
    GameRng rng{seed};
    EXPECT_TRUE(plan::core_sites(p, rng, layer));
    const auto& s = p.core_sites;
    return std::find(s.begin(), s.end(), a) != s.end() && std::find(s.begin(), s.end(), b) != s.end();
  };
  std::size_t three = 0, two = 0;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    three += both_sites({14, 13}, {14, 16}, seed);
    two += both_sites({14, 13}, {14, 15}, seed);
  }
  EXPECT_GT(three, 0u);
  EXPECT_EQ(two, 0u);
}

TEST(PlanStep8, ACentralBlockWithNoRoomForTheNextCoreSiteIsALayoutError) {
  // A central block of 2 x 2 (columns 14, 15, rows 12, 13): every edge block
  // lies within 2 of any site, so only sites seen elsewhere leave room.
  struct Case {
    std::uint32_t ground;
    bool nc1;
    bool built;
    std::uint64_t draws;  // when not built: those of the one site placed
  };
  const Case cases[] = {
      {kind::EMPTY, false, false, 3},   // a side, a first candidate that is empty, a look
      {kind::EMPTY, true, false, 3},
      {kind::RIVER, true, false, 26},   // a side, 24 candidates, a look
      {kind::RIVER, false, true, 0},    // every site taken, seen divided by 5
  };
  for (const Case& c : cases) {
    CityPlan p = framed();
    p.faults.set("NC1", c.nc1);
    p.avenue_cols = {5, 13, 16, 36};
    p.avenue_rows = {4, 11, 14, 27};
    for (std::int32_t y = 12; y <= 13; ++y)
      for (std::int32_t x = 14; x <= 15; ++x) p.block(x, y).kind = c.ground;
    RecordingLayer layer;
    GameRng rng{4242};
    const auto r = plan::core_sites(p, rng, layer);
    EXPECT_EQ(r.has_value(), c.built) << c.ground << c.nc1;
    if (c.built) {
      EXPECT_TRUE(std::all_of(p.core_taken.begin(), p.core_taken.end(), [](bool t) { return t; }));
      continue;
    }
    EXPECT_EQ(r.error().layout, "step 8: no room for core site 1") << c.ground << c.nc1;
    EXPECT_EQ(rng.drawn, c.draws) << c.ground << c.nc1;
    EXPECT_EQ(rng.state, after(4242, c.draws).state);
    EXPECT_EQ(layer.of(Op::SetType).size(), 1u);
  }
}

TEST(PlanStep8, ACrossingWithoutAnEmptyBlockIsALayoutError) {
  CityPlan p = framed();
  for (const auto& [x, y] : {std::pair{35, 26}, {37, 26}, {35, 28}, {37, 28}}) p.block(x, y).kind = kind::RIVER;
  RecordingLayer layer;
  GameRng rng{77};
  const auto r = plan::crossing_sites(p, rng, layer);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().debug(), "Layout(step 8: no empty block beside crossing 2)");
  // Crossings 0 and 1 took their first try (every diagonal block is empty):
  // two offset draws and a look each; crossing 2 drew nothing.
  EXPECT_EQ(rng.drawn, 6u);
  EXPECT_EQ(rng.state, after(77, 6).state);
  EXPECT_EQ(layer.of(Op::SetType).size(), 2u);
}

// The index of the first of up to 1000 (s, x, y) attempts of quarter 0 of
// a 40 x 32 plan that `ok` accepts, or -1.
template <class Ok>
int first_accept(std::uint32_t seed, const Ok& ok) {
  GameRng r{seed};
  for (int a = 0; a < 1000; ++a) {
    const std::int32_t s = static_cast<std::int32_t>(r.next() & 1);
    const std::int32_t x = static_cast<std::int32_t>(r.next() % static_cast<std::uint32_t>(20 - s - 2));
    const std::int32_t y = static_cast<std::int32_t>(r.next() % static_cast<std::uint32_t>(16 - 3 + s));
    if (ok(s, x, y)) return a;
  }
  return -1;
}

TEST(PlanStep8, PairLotsByQuarter) {
  // One east-west pair open in quarter 0; every other quarter runs through
  // its 1000 attempts and still gets its special block.
  auto fixture = [] {
    CityPlan p = framed();
    fill(p, kind::RIVER);
    p.block(3, 5).kind = p.block(4, 5).kind = kind::EMPTY;
    return p;
  };
  auto pair_at = [](std::int32_t s, std::int32_t x, std::int32_t y) { return s == 1 && x == 3 && y == 5; };
  const std::uint32_t seed = state_where([&](GameRng& r) {
    const int at = first_accept(r.state, pair_at);
    return at >= 0 && at < 999;
  });
  const int a = first_accept(seed, pair_at);
  ASSERT_TRUE(a >= 0 && a < 999);
  CityPlan p = fixture();
  RecordingLayer layer;
  GameRng rng{seed};
  plan::pair_lots(p, rng, layer);
  // Quarter 0: its attempts, two lot looks, two block looks; the others:
  // 1000 attempts, two looks and the north-or-south draw.
  const std::uint64_t draws = 3u * static_cast<std::uint64_t>(a + 1) + 4u + 3u * 3003u;
  EXPECT_EQ(rng.drawn, draws);
  EXPECT_EQ(rng.state, after(seed, draws).state);
  EXPECT_EQ(p.block(3, 5).kind, 62u);
  EXPECT_EQ(p.block(4, 5).kind, 70u);  // the east block, no extra draw
  EXPECT_EQ(p.pair_sites[0], (plan::Pos{4, 5}));
  const auto lots = layer.of(Op::Lot);
  ASSERT_EQ(lots.size(), 2u);
  EXPECT_EQ(lots[0].text(), "lot 3 5 7 0");
  EXPECT_EQ(lots[1].text(), "lot 4 5 13 0");
  const auto calls = layer.of(Op::Call);
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].text(), "call 5540784 3 5 2");
  EXPECT_EQ(calls[1].text(), "call 5540784 4 5 2");
  const auto closes = layer.of(Op::CloseLotStreets);
  ASSERT_EQ(closes.size(), 4u);
  EXPECT_EQ(closes[0].text(), "close_lot_streets 3 5 1");
  for (std::size_t k = 1; k < 4; ++k) {
    const plan::Pos s = p.pair_sites[k];
    const std::uint32_t got = p.block(s.x, s.y).kind;
    EXPECT_TRUE(got == 68 || got == 69) << k;  // over the river: the kind is applied over any
    EXPECT_EQ(closes[k].values()[2], 0);
    EXPECT_EQ(got == 69 ? s.y : s.y - 1, static_cast<std::int32_t>(closes[k].values()[1]));
  }

  // An acceptance on the 1000th attempt counts as none: no lot is laid and
  // the special block is the north or south one of the (not laid) pair.
  const std::uint32_t late = state_where([&](GameRng& r) { return first_accept(r.state, pair_at) == 999; });
  CityPlan q = fixture();
  RecordingLayer quiet;
  GameRng r2{late};
  plan::pair_lots(q, r2, quiet);
  EXPECT_TRUE(quiet.of(Op::Lot).empty());
  EXPECT_EQ(r2.drawn, 4u * 3003u);
  EXPECT_EQ(q.pair_sites[0].x, 3);
  EXPECT_EQ(q.block(4, 5).kind, kind::EMPTY);
  EXPECT_EQ(quiet.of(Op::CloseLotStreets)[0].text(), "close_lot_streets 3 5 0");
}

TEST(PlanStep8, ANorthSouthPairDrawsWhichBlockIsSpecial) {
  CityPlan p = framed();
  fill(p, kind::RIVER);
  p.block(6, 2).kind = p.block(6, 3).kind = kind::EMPTY;
  auto pair_at = [](std::int32_t s, std::int32_t x, std::int32_t y) { return s == 0 && x == 6 && y == 2; };
  const std::uint32_t seed = state_where([&](GameRng& r) {
    const int at = first_accept(r.state, pair_at);
    return at >= 0 && at < 999;
  });
  const int a = first_accept(seed, pair_at);
  ASSERT_TRUE(a >= 0 && a < 999);
  RecordingLayer layer;
  GameRng rng{seed};
  plan::pair_lots(p, rng, layer);
  EXPECT_EQ(layer.of(Op::Lot)[0].text(), "lot 6 2 11 0");
  EXPECT_EQ(layer.of(Op::Lot)[1].text(), "lot 6 3 14 0");
  const std::int32_t d = static_cast<std::int32_t>(after(seed, 3u * static_cast<std::uint64_t>(a + 1) + 4).next() & 1);
  EXPECT_EQ(p.pair_sites[0], (plan::Pos{6, 2 + d}));
  EXPECT_EQ(p.block(6, 2 + d).kind, d ? 68u : 69u);
  EXPECT_EQ(p.block(6, 3 - d).kind, d ? 64u : 65u);
  EXPECT_EQ(layer.of(Op::Call)[0].text(), "call 5540784 6 " + std::to_string(2 + d) + " 2");
  EXPECT_EQ(rng.drawn, 3u * static_cast<std::uint64_t>(a + 1) + 5u + 3u * 3003u);
}

}  // namespace
