/*
 * Checks where a plan ends, where a route starts, how an area plan is split among its men, and how
 * grids are trimmed to the cells nearest a point. Plans sit in an arena and are named by index, so
 * expand appends the pieces and rewrites the order list. Areas are bit grids of 40 by 32 blocks or
 * 200 by 160 tiles, five tiles to a block side. The random generator, the id and serial counters
 * and the divergence counts run on across calls, so the tests compare them with a value known
 * beforehand.
 */
#include "sim/plans/expand.hpp"

#include <gtest/gtest.h>

#include "sim/core/divergence.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/network.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans;
using plans_fx::draws_between;

struct Fx : plans_fx::Checking {
  Fx() { serial = 100; }
  const sim::world::map::Map& map() { return env().map; }
};

TEST(EndPos, TargetsHeadSpotsAndStreetSearches) {
  Fx fx;
  const Pos target = Pos::at(6, 6, 10, 20);
  Plan bomb = Plan::make(25, target);
  const auto before = fx.w.rng;
  EXPECT_EQ(end_pos(bomb, fx.map(), fx.w.rng), target);
  Plan kill = Plan::make(26, target);
  EXPECT_EQ(end_pos(kill, fx.map(), fx.w.rng), target);
  kill.head_spot = Pos::at(1, 2, 3, 4);
  EXPECT_EQ(end_pos(kill, fx.map(), fx.w.rng), *kill.head_spot);
  // Plans that end at a target or a head spot must not draw, or later random results would shift.
  EXPECT_EQ(fx.w.rng, before);

  // An empty collect area spirals from (-3, -3) to the street at the map's corner.
  Plan collect = Plan::make(7, target);
  collect.area = galloc(40, 32);
  EXPECT_EQ(end_pos(collect, fx.map(), fx.w.rng), Pos::centre(0, 0));
  // A centre block (1, 1) ends at its middle tile (7, 7), searched from there.
  sim::world::gset(collect.area, 1, 1);
  // Copied just before the call under test: the direct search and end_pos then start from the same
  // state and must finish in the same one.
  sim::core::rng::GameRng direct = fx.w.rng;
  Pos expect = Pos::at(7, 7, 0, 0);
  sim::map::path::spiral_to_street(fx.map(), direct, expect);
  const Pos got = end_pos(collect, fx.map(), fx.w.rng);
  EXPECT_EQ(got.x, expect.x);
  EXPECT_EQ(got.y, expect.y);
  EXPECT_EQ(got.sx, 48);
  EXPECT_EQ(fx.w.rng, direct);
  // An extort area ends at its centre tile, searched from there.
  Plan extort = Plan::make(18, target);
  extort.area = galloc(200, 160);
  sim::world::gset(extort.area, 6, 6);
  // The centre of (6, 6) and (8, 8) is tile 7, which is not itself a set cell of the area.
  sim::world::gset(extort.area, 8, 8);
  EXPECT_EQ(end_pos(extort, fx.map(), fx.w.rng).x, 7);
  Plan none = Plan::make(3, target);
  EXPECT_EQ(end_pos(none, fx.map(), fx.w.rng), Pos::centre(0, 0));

  std::vector<Plan> plans{collect, extort};
  Centres centres;
  EXPECT_EQ(centres.end_pos(plans, 0, fx.map(), fx.w.rng), end_pos(collect, fx.map(), fx.w.rng));
  EXPECT_EQ(centres.end_pos(plans, 1, fx.map(), fx.w.rng), end_pos(extort, fx.map(), fx.w.rng));
}

TEST(RouteStart, TheHomeSpotUnlessAGangTileIsStrictlyNearer) {
  Fx fx;
  Lt lt;
  lt.start = Pos::centre(7, 7);
  Arena arena;
  arena.plans = {Plan::make(25, Pos::centre(17, 7)), Plan::make(25, Pos::centre(19, 7))};
  arena.base = 2;
  // These are indices into arena.plans, not plan ids.
  const std::vector<std::size_t> list{0, 1};
  EXPECT_EQ(route_start(lt, list, arena, fx.env()), Pos::centre(7, 7));
  EXPECT_EQ(lt.spot, Pos::centre(7, 7));
  // A tile as far as home does not replace it; a nearer one does.
  lt.gang_tiles = {{27, 7}, {16, 7}};
  EXPECT_EQ(route_start(lt, list, arena, fx.env()), Pos::centre(16, 7));
  lt.gang_tiles = {{27, 7}};
  EXPECT_EQ(route_start(lt, list, arena, fx.env()), Pos::centre(7, 7));
}

TEST(Expand, SplitsAnAreaPlanAmongItsMen) {
  Fx fx;
  Lt lt;
  lt.spot = Pos::centre(0, 0);
  Arena arena;
  Plan collect = Plan::make(7, Pos::none());
  collect.id = 5;
  collect.men = 3;
  collect.area = galloc(40, 32);
  for (int x = 0; x < 10; ++x) sim::world::gset(collect.area, x, 0);
  Plan lone = collect;
  lone.id = 6;
  lone.men = 1;
  arena.plans = {Plan::make(25, Pos::centre(1, 1)), collect, lone};
  arena.base = 3;
  std::vector<std::size_t> order{1, 0, 2};
  // The result is dropped: the call is made for its effect, ahead of the first use of ce.
  fx.env();
  fx.ce->plan_id() = 40;
  expand(lt, order, arena, fx.env());
  // Nine blocks fit a week (9 x 1100 + 8 x 240), the tenth makes a plan of its own.
  ASSERT_EQ(arena.plans.size(), 5u);
  // The split plan 1 leaves the order and its pieces 3 and 4 go to the end. Plan 2 covers the same
  // ten blocks but has one man, so it stays whole.
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 2, 3, 4}));
  const Plan& a = arena.plans[3];
  const Plan& b = arena.plans[4];
  EXPECT_EQ(gcount(a.area), 9);
  EXPECT_FALSE(sim::world::gbit(a.area, 9, 0));
  EXPECT_EQ(gcount(b.area), 1);
  EXPECT_TRUE(sim::world::gbit(b.area, 9, 0));
  // Three men over two pieces: the odd man goes to the first.
  EXPECT_EQ(a.men, 2);
  EXPECT_EQ(b.men, 1);
  EXPECT_EQ(a.id, 40);
  EXPECT_EQ(b.id, 41);
  EXPECT_EQ(fx.ce->plan_id(), 42);
  EXPECT_EQ(a.serial, 101);
  EXPECT_EQ(b.serial, 103);
  // Each piece moves the serial on by two: from 100, the first holds 101 and the second 103.
  EXPECT_EQ(fx.serial, 104);
  // The origin is the arena index of the plan that was split, not its id 5.
  EXPECT_EQ(a.origin, 1u);
  EXPECT_EQ(a.list, 0);
  EXPECT_EQ(gcount(arena.plans[1].area), 10);  // the plan itself keeps its area
}

TEST(Expand, AFillNoRingReachesStopsWithANote) {
  Fx fx;
  Lt lt;
  lt.spot = Pos::centre(0, 0);
  Arena arena;
  Plan spare = Plan::make(7, Pos::none());
  spare.men = 2;
  // Four cells fill the top half of the first byte, so 0x80 is cell (0, 0). The four bits of 0x0F
  // lie past the grid: they count as cells but have no place a search could find, and the fill
  // must end without them.
  spare.area = BitGrid{2, 2, formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x80, 0x0F})};
  arena.plans = {spare};
  arena.base = 1;
  std::vector<std::size_t> order{0};
  const auto notes = sim::core::divergence::count(NOTE_EXPAND);
  expand(lt, order, arena, fx.env());
  EXPECT_EQ(sim::core::divergence::count(NOTE_EXPAND), notes + 1);
  ASSERT_EQ(arena.plans.size(), 2u);
  EXPECT_EQ(order, (std::vector<std::size_t>{1}));
  EXPECT_TRUE(sim::world::gbit(arena.plans[1].area, 0, 0));
  EXPECT_EQ(arena.plans[1].men, 2);
}

// Lies in row 1, so that seen from (0, 1) the distance of a cell is its x and the nearest n cells
// are again row_of(n).
BitGrid row_of(int n) {
  BitGrid g = galloc(10, 3);
  for (int x = 0; x < n; ++x) sim::world::gset(g, x, 1);
  return g;
}

TEST(KeepNear, KeepsTheCellsNearestThePoint) {
  BitGrid g = row_of(5);
  gkeep_near(g, 0, 0, 1);
  EXPECT_EQ(gcount(g), 0);
  g = row_of(5);
  gkeep_near(g, 5, 0, 1);
  EXPECT_EQ(g, row_of(5));
  for (int keep = 1; keep <= 4; ++keep) {
    g = row_of(5);
    gkeep_near(g, keep, 0, 1);
    EXPECT_EQ(g, row_of(keep)) << keep;
  }
  // Around a point in the middle of a square the far corners go first.
  BitGrid square = galloc(5, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) sim::world::gset(square, x, y);
  gkeep_near(square, 9, 2, 2);
  // Just the count is checked, so the choice between equally distant cells is left open.
  EXPECT_EQ(gcount(square), 9);
}

TEST(ShrinkArea, FindsTheLargestPassingCount) {
  BitGrid area = galloc(40, 32);
  for (int x = 0; x < 8; ++x) sim::world::gset(area, x, 0);
  const BitGrid first = area;
  EXPECT_EQ(shrink_area(40, 32, 25, area, Pos::centre(0, 0), [](const BitGrid&) { return 0; }), -1);
  EXPECT_EQ(area, first);

  std::vector<std::int32_t> tried;
  auto passes_three = [&](const BitGrid& g) {
    tried.push_back(gcount(g));
    return gcount(g) <= 3 ? 0 : -1;
  };
  EXPECT_EQ(shrink_area(40, 32, 7, area, Pos::centre(0, 0), passes_three), -10);
  // A bisection below the full eight, which are not tried: 4 fails, 2 passes, 3 passes, and the
  // settled 3 is checked once more.
  EXPECT_EQ(tried, (std::vector<std::int32_t>{4, 2, 3, 3}));
  EXPECT_EQ(gcount(area), 3);
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(sim::world::gbit(area, x, 0));

  area = first;
  // When even one cell fails the answer is -2, and the area is still left cut down to that cell.
  EXPECT_EQ(shrink_area(40, 32, 7, area, Pos::centre(0, 0), [](const BitGrid&) { return -1; }), -2);
  EXPECT_EQ(gcount(area), 1);

  // A tile area is shrunk by blocks and cut back to its own tiles.
  BitGrid tiles = galloc(200, 160);
  for (int x = 0; x < 15; ++x) sim::world::gset(tiles, x, 2);
  // The fifteen tiles span three blocks, and the check is given tiles: one block makes 5 and
  // passes, two make 10 and fail.
  EXPECT_EQ(shrink_area(40, 32, 18, tiles, Pos::centre(0, 0), [](const BitGrid& g) { return gcount(g) <= 5 ? 0 : -1; }),
            -10);
  EXPECT_EQ(gcount(tiles), 5);
  EXPECT_EQ(tiles.w, 200u);
}

}  // namespace
