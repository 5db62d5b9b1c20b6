/*
 * Checks how a gang picks buildings to extort: a budget sets a limit, a ring list gives the
 * building tiles in ring order around the headquarters, and free ones are taken from it and marked
 * as claimed. Ring lists are kept between calls together with the kinds they were made from, and
 * follow changed tiles instead of being made again. Much of the testing therefore compares a kept
 * list with one made anew. The kept rings are reached without a world, so they are state shared by
 * all calls, and tests that count them need to start with none.
 */
#include "sim/ai/extort.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/lifecycle/load.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/map/territory.hpp"
#include "sim/world/assets.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"
#include "synth/cities.hpp"

namespace {

namespace ex = sim::ai::extort;
namespace rc = sim::ai::recruit;
using ai_fx::BitGrid;
using Cells = std::vector<std::pair<int, int>>;
using sim::world::object::To;

// Walks row by row, so the cells come out by y and then x, whatever order they were set in.
// Expected lists must be written that way, and they say nothing about the order of taking.
Cells cells_of(const BitGrid& g) {
  Cells out;
  for (int y = 0; y < static_cast<int>(g.h); ++y)
    for (int x = 0; x < static_cast<int>(g.w); ++x)
      if (sim::world::gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}

TEST(ExtortLimit, FiftyFourABudgetThenTheWrap) {
  // The limit is 9 times the budget kept as a signed 16-bit value, then times 6. For 3640 that is
  // 32760 * 6 = 196560; for 3641 the 32769 wraps to -32767 and gives -196602; for 65535 it is -9 *
  // 6 = -54.
  for (auto [budget, limit] : {std::pair{0, 0}, {1, 54}, {3640, 196560}, {3641, -196602}, {65535, -54}})
    EXPECT_EQ(ex::extort_limit(budget), limit) << budget;
}

// The extortion budgets of the synthetic cities stay below the wrap.
TEST(ExtortLimit, TheSyntheticCitiesBudgetsStayBelowTheWrap) {
  for (const auto size : {synth::CitySize::S40x32, synth::CitySize::S80x64}) {
    const synth::CitySpec spec{synth::CityLevel::Full, size, false, 1, false, false, false, false, false, true};
    auto save = synth::make_city(spec);
    ASSERT_TRUE(save);
    auto w = sim::lifecycle::from_save(std::move(*save), {});
    ASSERT_TRUE(w);
    const auto budget =
        rc::order_budget(*w->order_budgets, *w->place_map_shared(), sim::ai::block_orders::crime_values(*w), 18);
    // The printed figures show how far each city is from the wrap at 3641.
    std::printf("extortion budget of the %s city: %d, limit %d\n", size == synth::CitySize::S40x32 ? "40 x 32" : "80 x 64",
                budget, ex::extort_limit(budget));
    EXPECT_GE(budget, 1);
    EXPECT_LE(budget, 3640);
    // Equality with the plain product holds only while nothing has wrapped, so it backs up the
    // bound above.
    EXPECT_EQ(ex::extort_limit(budget), 54 * budget);
  }
}

// A grid of up to 30 x 30 tiles, a third of them building tiles, and a
// centre on it or up to 50 tiles off it.
struct RandomKinds {
  // The tests unpack this struct by position, so the order of the fields matters: swapping two of
  // them would swap the names there without an error.
  std::int32_t w = 0, h = 0, cx = 0, cy = 0;
  std::vector<std::uint8_t> kinds;
  // The generator is taken by reference, so each round goes on from the last draw and gets another
  // grid.
  explicit RandomKinds(sim::core::rng::GameRng& rng)
      : w(1 + static_cast<std::int32_t>(rng.next() % 30)), h(1 + static_cast<std::int32_t>(rng.next() % 30)) {
    kinds.resize(static_cast<std::size_t>(w * h));
    for (auto& k : kinds) k = rng.next() % 3 == 0 ? 1 : 0;
    // The centre runs from -25 to 54 on both axes, while the grid ends at 29 at most, so it can
    // lie off any side.
    cx = static_cast<std::int32_t>(rng.next() % 80) - 25;
    cy = static_cast<std::int32_t>(rng.next() % 80) - 25;
  }
};

TEST(RingList, EveryBuildingTileOnceInTheRingWalksOrder) {
  sim::core::rng::GameRng rng{2024};
  for (int round = 0; round < 40; ++round) {
    const RandomKinds g(rng);
    const auto& [w, h, cx, cy, kinds] = g;
    std::vector<std::array<std::uint16_t, 2>> want;
    sim::map::territory::ring_walk(cx, cy, w, h, [&](std::int32_t x, std::int32_t y) {
      // The walk may step off the grid, so the bounds have to be tested before the tile is looked
      // up.
      if (x >= 0 && y >= 0 && x < w && y < h && kinds[static_cast<std::size_t>(x + w * y)] == 1)
        want.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
      // Returning true keeps the walk going to its end.
      return true;
    });
    const auto got = ex::ring_list(kinds, w, h, cx, cy);
    EXPECT_EQ(got.tiles, want) << w << "x" << h << " around " << cx << "," << cy;
    // The list above comes from the same walk, so a tile that the walk left out would be missing
    // from both. The plain count shows that none is.
    EXPECT_EQ(got.tiles.size(), static_cast<std::size_t>(std::ranges::count(kinds, 1)));
  }
}

TEST(RingList, FollowsKindChangesAsIfMadeAnew) {
  sim::core::rng::GameRng rng{77};
  for (int round = 0; round < 60; ++round) {
    RandomKinds g(rng);
    auto& [w, h, cx, cy, kinds] = g;
    auto ring = ex::ring_list(kinds, w, h, cx, cy);
    // No change, a few, or every tile turned (the centre's too when on the grid).
    const std::uint32_t share = round % 3 == 0 ? 0 : round % 3 == 1 ? 8 : 1;
    std::vector<ex::KindChange> changes;
    for (std::int32_t i = 0; i < w * h; ++i) {
      // The test for 0 comes first, because a modulo by 0 is undefined.
      if (share == 0 || rng.next() % share != 0) continue;
      auto& k = kinds[static_cast<std::size_t>(i)];
      k ^= 1;
      // The flag tells what the tile is after the turn. Changes are listed row by row, not in ring
      // order, so following them has to find each tile's place in the ring.
      changes.push_back({static_cast<std::uint16_t>(i % w), static_cast<std::uint16_t>(i / w), k == 1});
    }
    ex::follow_kinds(ring, changes);
    EXPECT_EQ(ring.tiles, ex::ring_list(kinds, w, h, cx, cy).tiles)
        << w << "x" << h << " around " << cx << "," << cy << ", " << changes.size() << " changes";
  }
}

using ai_fx::Fresh;
using ai_fx::Shops;

TEST(ExtortTiles, TakesTheNearestFreeBuildingsDrawForDraw) {
  struct Case {
    const char* name;
    std::int32_t budget;
    std::function<void(Shops&, BitGrid&)> set;
    // Row by row, as cells_of gives them.
    Cells taken;
    int draws;
  };
  // The draws show the order of the tests. A claimed tile or one that is not an anchor is dropped
  // before the draw and leaves 2, while a tile held by a gang still costs its draw and is refused
  // after it, so 3 draws take only 2 tiles. Block 5, tile 11 in the links is (6, 7). A rival's
  // control is enough to refuse a tile; a rival's ownership is not.
  const std::vector<Case> cases = {
      {"budget 0", 0, [](Shops&, BitGrid&) {}, {}, 0},
      {"every free building", 1, [](Shops&, BitGrid&) {}, {{6, 7}, {11, 7}, {13, 12}}, 3},
      {"a claimed tile costs no draw", 1, [](Shops&, BitGrid& c) { sim::world::gset(c, 11, 7); },
       {{6, 7}, {13, 12}}, 2},
      {"controlled by a gang: tested, then skipped", 1,
       [](Shops& f, BitGrid&) { f.w.tile_links.push_link({5, 11, To{f.rival1}, {}}); }, {{11, 7}, {13, 12}}, 3},
      {"owned by the gang itself: tested, then skipped", 1,
       [](Shops& f, BitGrid&) { f.w.tile_links.push_link({5, 11, {}, To{f.ids.gang}}); }, {{11, 7}, {13, 12}}, 3},
      {"owned by a rival only: taken", 1,
       [](Shops& f, BitGrid&) { f.w.tile_links.push_link({5, 11, {}, To{f.rival2}}); },
       {{6, 7}, {11, 7}, {13, 12}}, 3},
      {"a part of a building is not its anchor", 1,
       [](Shops& f, BitGrid&) { plans_fx::tile(f.w, 6, 7).a = 0; }, {{11, 7}, {13, 12}}, 2},
  };
  for (const auto& c : cases) {
    Fresh fresh;
    Shops f(c.budget);
    BitGrid claimed = ai_fx::tiles(200, 160, {});
    c.set(f, claimed);
    // A copy is needed because extort_tiles marks the taken tiles in the grid it is given.
    const BitGrid claimed_before = claimed;
    const auto rng = f.w.rng;
    const auto serial = f.w.order_serial;
    const auto pick = ex::extort_tiles(f.w, 0, claimed);
    EXPECT_EQ(cells_of(pick.chosen), c.taken) << c.name;
    EXPECT_EQ(pick.taken, static_cast<std::int32_t>(c.taken.size())) << c.name;
    EXPECT_EQ(street_fx::draws_between(rng, f.w.rng), c.draws) << c.name;
    // The serial goes up by one per call, even with a budget of 0 and nothing taken. The cast lets
    // it wrap from 65535 to 0 as the 16-bit counter does.
    EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 1)) << c.name;
    for (auto [x, y] : c.taken) EXPECT_TRUE(sim::world::gbit(claimed, x, y)) << c.name;
    // The size rules out marks on tiles that were not taken.
    EXPECT_EQ(cells_of(claimed).size(), cells_of(claimed_before).size() + c.taken.size()) << c.name;
  }
}

TEST(ExtortNode, OrdersOfTheTakenTilesAndNoneWithoutBuildings) {
  {
    Fresh fresh;
    Shops f(1);
    BitGrid claimed = ai_fx::tiles(200, 160, {});
    const auto serial = f.w.order_serial;
    const auto r = ex::extort_node(f.w, 0, claimed);
    EXPECT_EQ(r.pick.taken, 3);
    EXPECT_EQ(r.serials, 0);
    Cells all;
    // The orders are joined without removing duplicates, so a tile in two orders would appear
    // twice and fail the comparison.
    for (const auto& a : r.orders)
      for (auto c : cells_of(a)) all.push_back(c);
    // Sorted, because neither the split into orders nor their sequence is tested here.
    std::ranges::sort(all);
    EXPECT_EQ(all, (Cells{{6, 7}, {11, 7}, {13, 12}}));
    EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 1));
  }
  for (const bool off_map : {false, true}) {
    Fresh fresh;
    Shops f(1, {});
    if (off_map) f.gang().pos_2d0 = formats::save::objects::Pos{-1, -1, 48, 48};
    BitGrid claimed = ai_fx::tiles(200, 160, {});
    const auto rng = f.w.rng;
    const auto r = ex::extort_node(f.w, 0, claimed);
    EXPECT_EQ(r.pick.taken, 0);
    EXPECT_TRUE(r.orders.empty());
    // With no building on the list nothing is drawn.
    EXPECT_EQ(f.w.rng, rng);
    ASSERT_TRUE(ex::rings());
    ASSERT_EQ(ex::rings()->rings.size(), 1u);
    // An empty list is kept like any other, so a city without buildings still has one ring.
    EXPECT_TRUE(ex::rings()->rings[0].tiles.empty());
  }
  // A headquarters off the map still lists the buildings.
  Fresh fresh;
  Shops f(1);
  f.gang().pos_2d0 = formats::save::objects::Pos{-1, -1, 48, 48};
  BitGrid claimed = ai_fx::tiles(200, 160, {});
  EXPECT_EQ(ex::extort_node(f.w, 0, claimed).pick.taken, 3);
}

TEST(RingCache, KeptAndFollowingTheKindsSixteenCentresAtMost) {
  Fresh fresh;
  // The budget is 0, yet the ring is made: listing the buildings comes before the limit matters.
  Shops f(0);
  BitGrid claimed = ai_fx::tiles(200, 160, {});
  (void)ex::extort_tiles(f.w, 0, claimed);
  ASSERT_TRUE(ex::rings());
  EXPECT_EQ(ex::rings()->rings.size(), 1u);
  EXPECT_EQ(ex::rings()->rings[0].tiles.size(), 3u);
  // A change that keeps the kinds keeps the lists.
  f.w.game.city.blocks.get_mut(0)->land_value = 7;
  (void)ex::extort_tiles(f.w, 0, claimed);
  EXPECT_EQ(ex::rings()->rings.size(), 1u);
  // The land value changed the block's stamp but no kind. The cache must take over the new stamps
  // and still keep its list.
  EXPECT_EQ(ex::rings()->stamps.stamps(), f.w.game.city.blocks.stamps());
  // A new building drops them; so does one gone. The kept kinds follow the
  // stamped blocks alone and stay those of the whole map.
  const auto whole = [&] {
    return ex::kind_members(*f.w.place_map_shared(), 5 * f.w.city_width(), 5 * f.w.city_height());
  };
  const auto made_anew = [&] {
    const auto& r = ex::rings()->rings[0];
    // Made from the cached kinds and centre, so this checks only the list. The comparison with
    // whole() checks the kinds themselves, and both are needed.
    return ex::ring_list(ex::rings()->kinds, 5 * f.w.city_width(), 5 * f.w.city_height(), r.cx, r.cy).tiles;
  };
  plans_fx::tile(f.w, 16, 16) = plans_fx::tile_of(9, 16, 16);
  (void)ex::extort_tiles(f.w, 0, claimed);
  ASSERT_EQ(ex::rings()->rings.size(), 1u);
  EXPECT_EQ(ex::rings()->rings[0].tiles.size(), 4u);
  EXPECT_EQ(ex::rings()->rings[0].tiles, made_anew());
  EXPECT_EQ(ex::rings()->kinds, whole());
  // The counts show that a tile of 9 is a building and one of 12 is not, so this takes the fourth
  // entry out again.
  plans_fx::tile(f.w, 16, 16) = plans_fx::tile_of(12, 16, 16);
  (void)ex::extort_tiles(f.w, 0, claimed);
  ASSERT_EQ(ex::rings()->rings.size(), 1u);
  EXPECT_EQ(ex::rings()->rings[0].tiles.size(), 3u);
  EXPECT_EQ(ex::rings()->rings[0].tiles, made_anew());
  EXPECT_EQ(ex::rings()->kinds, whole());
  plans_fx::tile(f.w, 16, 16) = plans_fx::tile_of(9, 16, 16);
  (void)ex::extort_tiles(f.w, 0, claimed);
  EXPECT_EQ(ex::rings()->kinds, whole());
  // Seventeen centres: the first list goes.
  for (std::int16_t i = 1; i <= 16; ++i) {
    // Each position is a new centre. With the headquarters' first one that makes 17, one over the
    // limit, so the oldest goes and cx 1 to 16 remain in the order they were made.
    f.gang().pos_2d0 = formats::save::objects::Pos{i, 1, 48, 48};
    (void)ex::extort_tiles(f.w, 0, claimed);
  }
  ASSERT_EQ(ex::rings()->rings.size(), ex::MAX_RINGS);
  EXPECT_EQ(ex::rings()->rings.front().cx, 1);
  EXPECT_EQ(ex::rings()->rings.back().cx, 16);
}

// The only building of the city, in any column of its block, whether it
// stood when the ring was first made or came after: the ring holds it.
TEST(RingCache, TheOnlyBuildingIsFoundInEveryColumnOfItsBlock) {
  for (const bool later : {false, true})
    for (std::uint16_t x = 15; x < 20; ++x) {
      // Columns 15 to 19 are the five of one block, and each starts without kept rings so that the
      // first call has to make the list.
      Fresh fresh;
      Shops f(1, {});
      BitGrid claimed = ai_fx::tiles(200, 160, {});
      if (!later) plans_fx::tile(f.w, x, 16) = plans_fx::tile_of(3, x, 16);
      (void)ex::extort_tiles(f.w, 0, claimed);
      // The first call has already kept an empty ring, so here the tile must be added to a list
      // with nothing in it to be placed against.
      if (later) {
        plans_fx::tile(f.w, x, 16) = plans_fx::tile_of(3, x, 16);
        (void)ex::extort_tiles(f.w, 0, claimed);
      }
      ASSERT_TRUE(ex::rings());
      ASSERT_EQ(ex::rings()->rings.size(), 1u);
      EXPECT_EQ(ex::rings()->rings[0].tiles, (std::vector<std::array<std::uint16_t, 2>>{{x, 16}}))
          << "column " << x % 5 << (later ? ", built later" : "");
    }
}

TEST(RingCache, TheSelfCheckStopsOnKindsOrListsThatDiffer) {
  Fresh fresh;
  Shops f(0);
  BitGrid claimed = ai_fx::tiles(200, 160, {});
  // The self-check is switched on by this object, which has to stay in scope for the calls below.
  const sim::core::EnvCell::Force on(ex::ring_verify::V, true);
  (void)ex::extort_tiles(f.w, 0, claimed);
  // The corner tile holds no building, so a 1 here differs from the map.
  ex::rings()->kinds[0] = 1;
  EXPECT_DEATH((void)ex::extort_tiles(f.w, 0, claimed), "extort ring cache: kinds differ");
  // EXPECT_DEATH runs its call in a child process, so the changed value is still here and must be
  // put back, or the next death would again be about the kinds.
  ex::rings()->kinds[0] = 0;
  // Now the kinds agree and only the list is one tile short, which reaches the second message.
  ex::rings()->rings[0].tiles.pop_back();
  EXPECT_DEATH((void)ex::extort_tiles(f.w, 0, claimed), "extort ring cache: a ring list differs");
}

TEST(GangIx, TheGangBehindAReference) {
  ai_fx::Gangs f;
  using P = std::pair<bool, std::uint8_t>;
  // The first value says whether a gang was found, the second is its slot. Slot 0 is a real gang,
  // and the car and the empty reference also give 0, so the flag has to be read first.
  EXPECT_EQ(ex::gang_ix(f.w, To{f.ids.gang}), (P{true, 0}));
  EXPECT_EQ(ex::gang_ix(f.w, To{f.rival2}), (P{true, 2}));
  EXPECT_EQ(ex::gang_ix(f.w, To{f.pool[0]}), (P{true, 0}));  // a hood of the gang's pool
  EXPECT_EQ(ex::gang_ix(f.w, To{f.ids.car}), (P{false, 0}));
  EXPECT_EQ(ex::gang_ix(f.w, {}), (P{false, 0}));
}

}  // namespace
