/*
 * Checks how a grid of target tiles is cut into areas whose order time stays within a limit.
 * Growth, trimming and the anchor filter run with made-up time and anchor functions, so the
 * expected tiles can be worked out by hand. The world tests then use real map data and compare the
 * area time with the order time of an actual plan. One difference between the entry points matters
 * to callers: the counted version takes tiles out of the grid it is given, the world version
 * leaves it whole.
 */
#include "sim/ai/block_orders.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ai_fx.hpp"
#include "sim/map/territory.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/order_time.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/map.hpp"

namespace {

namespace bo = sim::ai::block_orders;
using ai_fx::BitGrid;
using Cells = std::vector<std::pair<int, int>>;

Cells cells_of(const BitGrid& g) {
  Cells out;
  // Walks x outside and y inside, so the result is sorted by x, then y. Expected lists compared
  // with it have to be in that order.
  for (int x = 0; x < static_cast<int>(g.w); ++x)
    for (int y = 0; y < static_cast<int>(g.h); ++y)
      if (sim::world::gbit(g, x, y)) out.emplace_back(x, y);
  return out;
}
int count(const BitGrid& g) { return static_cast<int>(cells_of(g).size()); }

// Every tile is its own anchor, so the cutting tests see no tile moved.
const bo::AnchorFn same = [](std::int32_t x, std::int32_t y) { return std::pair{x, y}; };
// A test double of the order time: a fixed cost per tile, and `heavy`
// alone above the limit.
bo::TimeFn per_tile(std::uint32_t cost, std::pair<int, int> heavy = {-1, -1}) {
  return [cost, heavy](const BitGrid& a) -> std::uint32_t {
    // The default (-1, -1) lies outside the grid, which relies on gbit answering false there.
    if (sim::world::gbit(a, heavy.first, heavy.second)) return 20000;
    return cost * static_cast<std::uint32_t>(count(a));
  };
}

TEST(BlockOrders, CutsIntoAreasOfTheLimit) {
  struct Case {
    const char* name;
    Cells tiles;
    std::pair<int, int> heavy;
    std::vector<int> sizes;  // of the areas, in order
    int left;                // tiles left in the grid
    std::uint16_t extra;
  };
  Cells many;
  for (int i = 0; i < 130; ++i) many.emplace_back(i % 20, i / 20);
  // The limit is 12000, so at 1000 a tile an area holds 12. Of 130 tiles, ten areas take 120 and
  // 10 stay in the grid with extra 0. A heavy tile costs 20000 by itself: it fits no area, stays
  // in the grid and sets extra to 2, and areas finished before it are kept.
  const std::vector<Case> cases = {
      {"empty grid", {}, {-1, -1}, {}, 0, 0},
      {"more tiles than ten areas take", many, {-1, -1}, std::vector<int>(10, 12), 10, 0},
      {"one area under the limit", {{1, 1}, {2, 2}, {3, 3}}, {-1, -1}, {3}, 0, 0},
      {"a tile whose time alone passes the limit", {{3, 3}}, {3, 3}, {}, 1, 2},
      {"one area, then the heavy tile", {{0, 0}, {1, 0}, {19, 19}}, {19, 19}, {2}, 1, 2},
  };
  for (const auto& c : cases) {
    BitGrid g = ai_fx::tiles(20, 20, {});
    for (auto [x, y] : c.tiles) sim::world::gset(g, x, y);
    // 4 by 4 blocks of 5 tiles match the 20 by 20 grid, and the start tile is (0, 0).
    const auto r = bo::block_orders_counted(4, 4, g, 0, 0, same, per_tile(1000, c.heavy));
    std::vector<int> sizes;
    for (const auto& a : r.areas) sizes.push_back(count(a));
    EXPECT_EQ(sizes, c.sizes) << c.name;
    EXPECT_EQ(count(g), c.left) << c.name;
    EXPECT_EQ(r.extra, c.extra) << c.name;
    for (const auto& a : r.areas) EXPECT_LE(1000u * count(a), bo::AREA_TIME_LIMIT) << c.name;
  }
}

TEST(BlockOrders, TheStartTileFirstThenTheNearestToTheLastTaken) {
  BitGrid g = ai_fx::tiles(20, 20, {{4, 0}, {0, 0}, {6, 0}, {5, 0}, {9, 9}});
  std::vector<Cells> seen;
  // Copies the cells at each call, as the candidate area keeps changing while it grows; the order
  // of the copies shows the order of growth.
  const bo::TimeFn rec = [&](const BitGrid& a) {
    seen.push_back(cells_of(a));
    return 4000u * static_cast<std::uint32_t>(count(a));
  };
  const auto r = bo::block_orders_counted(4, 4, g, 4, 0, same, rec);
  ASSERT_EQ(r.areas.size(), 2u);
  // Growth: (4, 0) the start, then (5, 0), (6, 0); (0, 0) passes the limit and waits.
  EXPECT_EQ(cells_of(r.areas[0]), (Cells{{4, 0}, {5, 0}, {6, 0}}));
  EXPECT_EQ(cells_of(r.areas[1]), (Cells{{0, 0}, {9, 9}}));
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Cells{{4, 0}}));
  EXPECT_EQ(seen[1], (Cells{{4, 0}, {5, 0}}));
  EXPECT_EQ(seen[3], (Cells{{0, 0}, {4, 0}, {5, 0}, {6, 0}}));
  EXPECT_EQ(count(g), 0);
}

TEST(BlockOrders, TrimClearsColumnByColumn) {
  BitGrid a = ai_fx::tiles(10, 10, {{2, 0}, {0, 5}, {0, 1}, {3, 3}});
  // Four tiles cost 20000. Clearing (0, 1) and then (0, 5) brings that to 10000, and trimming
  // stops as soon as the limit holds.
  bo::trim_area(a, per_tile(5000));
  EXPECT_EQ(cells_of(a), (Cells{{2, 0}, {3, 3}}));
  // An area that stays above the limit ends empty.
  BitGrid b = ai_fx::tiles(10, 10, {{1, 1}});
  // One above the limit whatever the area holds, so clearing tiles does not help and the trim has
  // to end when none are left.
  bo::trim_area(b, [](const BitGrid&) { return 12001u; });
  EXPECT_EQ(count(b), 0);
}

TEST(AnchorTilesOnly, InnerCellsOfOtherAnchorsGoOnTheExactGridOnly) {
  // Every inner cell answers the block's centre as its anchor.
  const bo::AnchorFn centre = [](std::int32_t x, std::int32_t y) { return std::pair{x / 5 * 5 + 2, y / 5 * 5 + 2}; };
  // Inner cells have both offsets in their block from 1 to 3. (1, 1), (3, 2) and (6, 8) are inner
  // and not the centre, so they go; (2, 2) and (7, 7) are their own anchors. (0, 2), (2, 4) and
  // (5, 5) lie on a block's edge and stay although their anchor is elsewhere.
  const Cells set = {{1, 1}, {2, 2}, {3, 2}, {0, 2}, {2, 4}, {7, 7}, {6, 8}, {5, 5}};
  struct Case {
    std::int32_t w, h;
    std::uint32_t gw, gh;
    Cells want;
  };
  for (const auto& c : {Case{2, 2, 10, 10, {{0, 2}, {2, 2}, {2, 4}, {5, 5}, {7, 7}}},
                        Case{2, 3, 10, 10, set},  // not 5W x 5H: untouched
                        Case{2, 2, 10, 11, set}}) {
    BitGrid g = ai_fx::tiles(c.gw, c.gh, {});
    for (auto [x, y] : set) sim::world::gset(g, x, y);
    bo::anchor_tiles_only(c.w, c.h, g, centre);
    Cells want = c.want;
    // The rows are written in reading order, while cells_of returns sorted cells.
    std::ranges::sort(want);
    EXPECT_EQ(cells_of(g), want) << c.w << "x" << c.h << " on " << c.gw << "x" << c.gh;
  }
}

TEST(BlockOrdersWorld, RecruitAreasOfTheHeadquartersNoDrawsNoSerials) {
  ai_fx::Gangs f;
  const auto map = f.w.place_map_shared();
  const auto crime = bo::crime_values(f.w);
  BitGrid g = sim::plans::galloc(200, 160);
  for (auto [x, y] : {std::pair{7, 7}, {8, 8}, {12, 7}, {1, 1}, {16, 16}}) sim::world::gset(g, x, y);
  // Taken before the call, since cutting areas must neither draw from the generator nor use up an
  // order serial.
  const auto before = f.w.rng;
  const auto serial = f.w.order_serial;
  const auto r = bo::block_orders_world(f.w, 0, 15, g);
  EXPECT_EQ(f.w.rng, before);
  EXPECT_EQ(f.w.order_serial, serial);
  ASSERT_FALSE(r.areas.empty());
  EXPECT_TRUE(sim::world::gbit(r.areas[0], 7, 7));  // the headquarters tile first
  int total = 0;
  const auto hq = sim::world::Pos::at(7, 7, 48, 48);
  for (const auto& a : r.areas) {
    total += count(a);
    EXPECT_LE(bo::area_time(*map, crime, 15, a, hq), bo::AREA_TIME_LIMIT);
  }
  // The areas together hold all five tiles set above, so none was dropped for its time.
  EXPECT_EQ(total, 5);
  EXPECT_EQ(count(g), 5);  // the caller's grid is not consumed
  // The time is the plans' order time of a plan of the type over the area.
  auto plan = sim::plans::Plan::make(15, sim::world::Pos::at(-1, -1, 48, 48));
  plan.area = r.areas[0];
  // A separate generator and counters for the plan walk, so the comparison leaves the world's own
  // state alone.
  sim::core::rng::GameRng rng{0};
  std::int32_t id = 0;
  std::uint16_t s = 0;
  const sim::plans::Env env{*map, rng, crime,
                            [&](std::int32_t bx, std::int32_t by) {
                              return static_cast<std::int32_t>(sim::plans::block_buildings(*map, bx, by));
                            },
                            id, s};
  // Start position and type are the same on both sides, so a change to either time calculation
  // alone breaks the match.
  EXPECT_EQ(bo::area_time(*map, crime, 15, r.areas[0], hq),
            static_cast<std::uint32_t>(sim::plans::order_time_walk(plan, hq, 0, env, 1500, 1, 1)));
}

TEST(BlockOrdersWorld, ASlotWithoutAGangIsAnInternalError) {
  ai_fx::Gangs f;
  // The call has to end the process with this message. The death test runs it in a child process,
  // so the remaining tests go on.
  EXPECT_DEATH(bo::block_orders_world(f.w, 7, 15, ai_fx::tiles(200, 160, {{1, 1}})), "gang slot holds a gang");
}

}  // namespace
