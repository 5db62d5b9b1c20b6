/*
 * Routes vehicles over small generated road cities and compares the results with checks that use
 * none of the router's own code. route_shaped is the entry point, and the method it reports tells
 * which strategy ran; route_slow, route_lanes and route_corners are also called directly on
 * hand-built input. Two helpers judge whole routes: straight_runs walks the waypoints tile by
 * tile, and connected searches the same tiles without regard to lanes. The search scratch grid is
 * shared through vr::VISIT_GRID, so tests that route for real also check that it comes back
 * zeroed.
 */
#include "sim/vehicle_route/route.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "../path/street_fx.hpp"
#include "road_city.hpp"
#include "sim/map.hpp"
#include "sim/rng.hpp"
#include "sim/vehicle_route/route_main.hpp"
#include "sim/vehicle_route/visit_grid.hpp"

namespace {

namespace vr = sim::vehicle_route;
using sim::behaviour::Pos;
using sim::path::Waypoint;

bool usable(const sim::map::Map& m, std::int32_t x, std::int32_t y) {
  const sim::map::Tile* t = m.tile(x, y);
  // The null test comes first, so a coordinate with no tile counts as unusable; both walkers below
  // rely on that to stop at the map's edge.
  return t && t->kind == 0 && (t->flags28 & 2) && t->street_kind != 20 && t->street_kind != 41 &&
         t->street_kind <= 55;
}

// An independent walk over the route: each drive waypoint is reached from
// the previous one along its own axis over usable tiles; the corner pass may
// have moved the previous one back by a tile across that axis.
::testing::AssertionResult straight_runs(const sim::map::Map& m, const Pos& start, const std::vector<Waypoint>& r) {
  Pos c = start;
  for (std::size_t i = 0; i < r.size(); ++i) {
    const Waypoint& w = r[i];
    // Turn markers carry no place, so they are skipped and c stays at the last drive waypoint.
    if (w.kind == 1 && w.pos.x == -1) continue;
    if (w.kind != 0) return ::testing::AssertionFailure() << "kind " << int{w.kind} << " at " << i;
    const bool along_x = w.dx != 0;
    // Exactly one of dx and dy must be set: 0, 0 and 1, 1 both make the two sides equal and fail.
    if ((w.dx != 0) == (w.dy != 0)) return ::testing::AssertionFailure() << "no axis at " << i;
    const std::int32_t perp = along_x ? c.y - w.pos.y : c.x - w.pos.x;
    if (std::abs(perp) > 1) return ::testing::AssertionFailure() << "off the line at " << i << ": " << w.debug();
    const std::int32_t from = along_x ? c.x : c.y, to = along_x ? w.pos.x : w.pos.y;
    const std::int32_t step = along_x ? w.dx : w.dy;
    // A run that ends on its starting coordinate has no direction to check, so from == to passes
    // with either sign of step.
    if (from != to && (to - from > 0) != (step > 0))
      return ::testing::AssertionFailure() << "backwards at " << i << ": " << w.debug();
    // Both end tiles are tested, since the check comes before the break. The fixed coordinate is
    // the waypoint's, not c's, so after a one-tile shift the walk follows the line the waypoint
    // lies on.
    for (std::int32_t v = from;; v += step) {
      const std::int32_t x = along_x ? v : w.pos.x, y = along_x ? w.pos.y : v;
      if (!usable(m, x, y)) return ::testing::AssertionFailure() << "unusable tile " << x << "," << y << " at " << i;
      if (v == to) break;
    }
    c = w.pos;
  }
  return ::testing::AssertionSuccess();
}

// Breadth-first search over usable tiles, four neighbours, ignoring lanes.
bool connected(const sim::map::Map& m, const Pos& a, const Pos& b) {
  // A block is 5 x 5 tiles, so a map 10 blocks wide has rows of 50 tiles and tile (3, 2) has index
  // 103.
  const std::int32_t w5 = m.width * 5, h5 = m.height * 5;
  std::vector<char> seen(static_cast<std::size_t>(w5 * h5), 0);
  std::deque<std::pair<std::int32_t, std::int32_t>> q{{a.x, a.y}};
  // Tiles are marked when queued, not when taken out, so a tile enters the queue at most once.
  seen[static_cast<std::size_t>(a.x + a.y * w5)] = 1;
  while (!q.empty()) {
    auto [x, y] = q.front();
    q.pop_front();
    if (x == b.x && y == b.y) return true;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const std::int32_t nx = x + dx, ny = y + dy;
      // usable has to run before the lookup in seen: it turns down coordinates such as nx = -1,
      // whose index would fall in another row or outside the vector.
      if (!usable(m, nx, ny) || seen[static_cast<std::size_t>(nx + ny * w5)]) continue;
      seen[static_cast<std::size_t>(nx + ny * w5)] = 1;
      q.emplace_back(nx, ny);
    }
  }
  return false;
}

bool grid_clean() {
  const auto& g = vr::VISIT_GRID.grid;
  // No stored grid counts as clean, which is the state before a search has handed one back.
  if (!g) return true;
  for (const auto& c : g->cells)
    if (c != std::array<std::uint8_t, 4>{}) return false;
  return g->touched.empty();
}

// 50 x 40 tiles with the river in rows 20 to 24. The avenue columns cover x 10 to 14 and 35 to 39
// and are the only ways across.
const road_fx::Options RIVER{.width = 10, .height = 8, .river_row = 4, .avenues = {2, 7}};

TEST(RouteShaped, SamePositionDoesNothing) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  sim::rng::GameRng rng{5};
  // The route starts with an entry in it, so its size shows that the early return neither clears
  // nor extends the list; the rng state shows that nothing is drawn.
  std::vector<Waypoint> route{Waypoint{{1, 1, 2, 3}, 2, 0, 0, 0, 0}};
  Pos dest{4, 9, 72, 24};
  const auto r = vr::route_shaped(rm, rng, route, dest, dest, 0, 1, 0);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.method, 0);
  EXPECT_EQ(r.aux, vr::pack_pos(dest));
  EXPECT_EQ(route.size(), 1u);
  EXPECT_EQ(rng.state, 5u);
}

TEST(RouteShaped, OppositeBanksWithoutABridge) {
  auto o = RIVER;
  // Without avenues there are no bridges, and rows 7 and 31 lie on either side of the water.
  o.avenues.clear();
  auto m = road_fx::road_city(o);
  auto rm = road_fx::road_map(m, o);
  sim::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  Pos dest{14, 31, 72, 24};
  const auto r = vr::route_shaped(rm, rng, route, Pos{14, 7, 72, 24}, dest, 0, 0, 1);
  EXPECT_FALSE(r.ok);
  // Method 0 is also what a successful trip to the same position reports, so only ok tells the two
  // apart.
  EXPECT_EQ(r.method, 0);
  EXPECT_TRUE(route.empty());
  // The independent search agrees that there is no way over, so the refusal is right for this city
  // and not a missed route.
  EXPECT_FALSE(connected(m, Pos{14, 7, 0, 0}, Pos{14, 31, 0, 0}));
}

TEST(RouteShaped, TwoLegsOverABridge) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  sim::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  const Pos start{24, 7, 72, 48};
  Pos dest{34, 36, 24, 48};
  const auto b = vr::route_bridge(rm, start, dest);
  ASSERT_TRUE(b);
  // Avenue 7 starts at x = 35, so x = 36 is its second column; the river block starts at y = 20,
  // so its middle row is 22.
  EXPECT_EQ(*b, (Pos{36, 22, 48, 48}));  // avenue 7, southbound lane, river middle row
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 3);
  EXPECT_TRUE(r.ok);
  EXPECT_GT(r.aux, 0u);
  EXPECT_TRUE(straight_runs(m, start, route));
  bool crossed = false;
  // The bridge column has to show up in a drive waypoint, which ties the finished route to the
  // tile route_bridge picked.
  for (const auto& w : route) crossed |= w.kind == 0 && w.pos.x == 36;
  EXPECT_TRUE(crossed);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteShaped, RaySearchNearTheRiver) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  sim::rng::GameRng rng{3};
  std::vector<Waypoint> route;
  // Rows 17 and 16 are both north of the river, so no bridge is needed and a single search does
  // the whole trip.
  const Pos start{4, 17, 72, 48};
  Pos dest{30, 16, 48, 48};
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(straight_runs(m, start, route));
  // Only the tile is compared; the offsets inside it may differ from those asked for.
  EXPECT_EQ(dest.same_tile(route.back().pos), true);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteShaped, StraightRunRouterAwayFromTheRiver) {
  auto m = road_fx::road_city({.width = 10, .height = 8});
  auto rm = road_fx::road_map(m, {});
  sim::rng::GameRng rng{3};
  std::vector<Waypoint> route;
  const Pos start{4, 7, 72, 48};
  Pos dest{35, 30, 48, 48};
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 1);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(straight_runs(m, start, route));
}

TEST(RouteShaped, UnreachableNearTheRiverFailsWithinTheBound) {
  auto m = road_fx::road_city(RIVER);
  // Wall the destination's street in on every side.
  const Pos dest{19, 16, 48, 48};
  // All eight neighbours become water, diagonal ones included. The kind is written both to the
  // tile and to the map's separate kind entry, so that the two agree.
  for (auto [x, y] : {std::pair{19, 15}, {19, 17}, {18, 16}, {20, 16}, {18, 15}, {18, 17}, {20, 15}, {20, 17}}) {
    auto t = m.tile_mut(x, y);
    t.tile->kind = road_fx::WATER;
    *t.kind = {road_fx::WATER, t.tile->street_kind};
  }
  auto rm = road_fx::road_map(m, RIVER);
  sim::rng::GameRng rng{3};
  std::vector<Waypoint> route;
  // The router takes the destination by reference and can change it, so it gets a copy.
  Pos d = dest;
  const auto r = vr::route_shaped(rm, rng, route, Pos{4, 17, 72, 48}, d, 0, 0, 1);
  EXPECT_EQ(r.method, -1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(route.empty());
  // A search that fails part way must still clear the cells it touched, or the next one would
  // start with stale visits.
  EXPECT_TRUE(grid_clean());
  // A vehicle without a heading near the river fails at once.
  route.clear();
  // This is the trip of RaySearchNearTheRiver, which succeeds there with heading 0, 1; here the
  // heading is 0, 0.
  d = Pos{30, 16, 48, 48};
  EXPECT_EQ(vr::route_shaped(rm, rng, route, Pos{4, 17, 72, 48}, d, 0, 0, 0).method, -1);
}

TEST(RouteSlow, ArrivesWithTheDestinationsOffsets) {
  auto m = road_fx::road_city({.width = 20, .height = 8, .river_row = 4});
  auto rm = road_fx::road_map(m, {.river_row = 4});
  std::vector<Waypoint> route;
  // The heading goes in as the direction of travel and comes out as the direction of the last run.
  // Here one run east covers the trip, so it stays 1, 0.
  vr::Heading h{1, 0};
  EXPECT_TRUE(vr::route_slow(rm, route, Pos{10, 15, 48, 72}, Pos{30, 15, 48, 72}, h, false));
  ASSERT_EQ(route.size(), 1u);
  EXPECT_EQ(route[0].pos, (Pos{30, 15, 48, 72}));
  EXPECT_EQ(h, (vr::Heading{1, 0}));
}

TEST(RouteSlow, ExtraRayTurningRightAtOnce) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  // West on the westbound lane of row 14, the destination straight north.
  std::vector<Waypoint> route;
  // Start and destination share column 15, so the turn falls on the starting tile: the first
  // waypoint only moves to offset 48, 48 there, and the second runs north from row 14 to row 6.
  vr::Heading h{-1, 0};
  ASSERT_TRUE(vr::route_slow(rm, route, Pos{15, 14, 72, 72}, Pos{15, 6, 48, 48}, h, false));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(route[0], (Waypoint{{15, 14, 48, 48}, 0, 0, 0, -1, 0}));
  EXPECT_EQ(route[1], (Waypoint{{15, 6, 48, 48}, 0, 0, 0, 0, -1}));
  EXPECT_EQ(h, (vr::Heading{0, -1}));
  route.clear();
  // The first call left h pointing north, so it is set west again.
  h = {-1, 0};
  // Going west, sx falls. At 72 the tile's middle, 48, is still ahead; at 24 it has been passed,
  // so the turn can't be made there.
  ASSERT_TRUE(vr::route_slow(rm, route, Pos{15, 14, 24, 72}, Pos{15, 6, 48, 48}, h, false));
  EXPECT_NE(route[0].pos, (Pos{15, 14, 48, 48}));
}

TEST(VisitGrid, HandedBackClean) {
  {
    // take moves the shared grid out, and the end of this scope hands it back zeroed, with its 100
    // cells kept for reuse.
    auto g = vr::VisitGrid::take(100);
    g.index_mut(7)[1] = 1;
    g.index_mut(99)[3] = 1;
  }
  ASSERT_TRUE(vr::VISIT_GRID.grid);
  EXPECT_EQ(vr::VISIT_GRID.grid->cells.size(), 100u);
  EXPECT_TRUE(grid_clean());
  auto g = vr::VisitGrid::take(100);
  // While g holds the grid the shared place is empty.
  EXPECT_FALSE(vr::VISIT_GRID.grid);
  EXPECT_DEATH(g.index_mut(100), "outside the grid");
}

// The routes found on a road city with a river and two bridges, against an
// independent search over the usable tiles.
TEST(RouteShaped, RoutesAreStraightRunsOverUsableTiles) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  std::vector<Pos> lanes;
  for (std::int32_t y = 0; y < m.height * 5; ++y)
    for (std::int32_t x = 0; x < m.width * 5; ++x)
      if (usable(m, x, y) && m.tile(x, y)->street_kind <= 3) lanes.push_back(Pos::at(x, y, 48, 48));
  // A fixed seed and a generator whose output the standard defines give the same 300 trips on
  // every run.
  std::mt19937 pick(11);
  sim::rng::GameRng rng{17};
  int ok = 0;
  for (int n = 0; n < 300; ++n) {
    const Pos a = lanes[pick() % lanes.size()];
    Pos b = lanes[pick() % lanes.size()];
    // Travel directions of street kinds 0 to 3: south, north, west, east.
    static constexpr std::int8_t DX[4] = {0, 0, -1, 1}, DY[4] = {1, -1, 0, 0};
    const std::uint8_t k = m.tile(a.x, a.y)->street_kind;
    std::vector<Waypoint> route;
    // b may be moved by the router, so the requested destination is kept for the search and the
    // messages.
    const Pos want = b;
    const auto r = vr::route_shaped(rm, rng, route, a, b, 0, DX[k], DY[k]);
    // The check goes one way only. connected ignores lane directions, so a pair it joins may still
    // have no legal route, but a pair it can't join must fail.
    if (!connected(m, a, want)) {
      EXPECT_FALSE(r.ok) << a.debug() << " " << want.debug();
    }
    if (!r.ok) continue;
    ++ok;
    EXPECT_TRUE(straight_runs(m, a, route)) << a.debug() << " " << want.debug() << " method " << r.method;
  }
  // Failed trips are skipped above, so without this floor a router that always failed would pass.
  EXPECT_GT(ok, 150);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteLanes, TurnSets) {
  struct Turn {
    std::int8_t pdx, pdy, ndx, ndy;
    // Bit k is set when street kind k allows the turn from (pdx, pdy) to (ndx, ndy).
    std::uint64_t set;
    std::int8_t lane;  // the new sx (east-west to north-south) or sy
  };
  auto bits = [](std::initializer_list<int> ks) {
    std::uint64_t v = 0;
    for (int k : ks) v |= std::uint64_t{1} << k;
    return v;
  };
  const Turn turns[] = {
      {-1, 0, 0, 1, bits({0, 2, 7, 8, 10, 15, 19}), 72}, {-1, 0, 0, -1, bits({6, 14}), 24},
      {1, 0, 0, 1, bits({4, 12}), 72},                    {1, 0, 0, -1, bits({1, 3, 5, 9, 11, 13, 17}), 24},
      {0, 1, -1, 0, bits({7, 15}), 72},                   {0, 1, 1, 0, bits({0, 3, 4, 8, 11, 12, 16}), 24},
      {0, -1, -1, 0, bits({1, 2, 6, 9, 10, 14, 18}), 72}, {0, -1, 1, 0, bits({5, 13}), 24}};
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  for (const Turn& t : turns)
    for (int k = 0; k <= 60; ++k) {
      // rm was built before these writes, so the test depends on it reading the live map and not a
      // copy.
      auto tile = m.tile_mut(7, 7);
      tile.tile->kind = 0;
      tile.tile->street_kind = static_cast<std::uint8_t>(k);
      *tile.kind = {0, tile.tile->street_kind};
      std::vector<Waypoint> route{Waypoint{{7, 7, 48, 48}, 0, 0, 0, t.pdx, t.pdy},
                                  Waypoint{{12, 12, 48, 48}, 0, 0, 0, t.ndx, t.ndy}};
      sim::rng::GameRng rng{1};
      // Kind 54 allows every turn in the table; the other kinds follow their bit.
      const bool want = k == 54 || (k < 64 && ((t.set >> k) & 1));
      // The start's offsets 30, 40 supply the one the turn doesn't set. West to south on kind 0
      // gives route[0] the offsets 72, 40, and route[1] takes over sx 72 because it runs along
      // that column.
      EXPECT_EQ(vr::route_lanes(rm, rng, route, Pos{0, 0, 30, 40}), want) << k;
      if (!want) continue;
      if (t.pdx != 0) {
        EXPECT_EQ(route[0].pos, (Pos{7, 7, t.lane, 40})) << k;
        EXPECT_EQ(route[1].pos.sx, t.lane);
      } else {
        EXPECT_EQ(route[0].pos, (Pos{7, 7, 30, t.lane})) << k;
        EXPECT_EQ(route[1].pos.sy, t.lane);
      }
      // These turns have fixed lanes, so none may draw.
      EXPECT_EQ(rng.state, 1u);
    }
}

TEST(RouteLanes, JunctionTurnsInsideAnAvenueBand) {
  auto m = road_fx::road_city({.width = 8, .height = 6, .avenues = {1}});
  auto rm = road_fx::road_map(m, {.avenues = {1}});
  // South to east on the junction row 9 of avenue column 1 (x 5..9).
  for (std::int16_t x = 4; x <= 10; ++x) {
    ASSERT_EQ(m.tile(x, 9)->street_kind, road_fx::JUNCTION);
    std::vector<Waypoint> route{Waypoint{{x, 9, 48, 30}, 0, 0, 0, 1, 0}, Waypoint{{x, 20, 48, 48}, 0, 0, 0, 0, 1},
                                Waypoint{{30, 20, 48, 48}, 0, 0, 0, 1, 0}};
    // East to south: the new sx.
    sim::rng::GameRng rng{2};
    // The sites cover the whole call, so the later turn at (x, 20) must not draw either.
    auto sites = street_fx::draw_sites([&] { EXPECT_TRUE(vr::route_lanes(rm, rng, route, Pos{0, 9, 10, 20})); });
    const std::int32_t m5 = x % 5;
    const bool band = x >= 5 && x <= 9;
    // In the band, x = 6, 7 and 8 draw once for the lane. The edges are fixed: x = 5 gives 72 and
    // x = 9 gives 48, while x = 4 and 10 lie outside and give 72.
    EXPECT_EQ(sites.size(), band && m5 >= 1 && m5 <= 3 ? 1u : 0u) << x;
    if (!band || m5 == 0) EXPECT_EQ(route[0].pos.sx, 72) << x;
    if (band && m5 == 4) EXPECT_EQ(route[0].pos.sx, 48) << x;
    if (!sites.empty()) EXPECT_EQ(sites[0], "sim/vehicle_route/route.cpp");
  }
}

TEST(RouteCorners, MarkersAtBends) {
  std::vector<Waypoint> route{Waypoint{{3, 3, 0, 0}, 1, 9, 0, 0, 0}, Waypoint{{5, 3, 24, 72}, 0, 0, 0, 1, 0},
                              Waypoint{{5, 9, 24, 72}, 0, 0, 0, 0, 1}, Waypoint{{2, 9, 24, 72}, 0, 0, 0, -1, 0},
                              Waypoint{{0, 9, 24, 72}, 0, 0, 0, -1, 0}};
  ASSERT_TRUE(vr::route_corners(route));
  // Five entries plus one marker for each of the two bends.
  ASSERT_EQ(route.size(), 7u);
  // A tile is 96 units wide, so 24 - 48 = -24 becomes 72 in tile 4. This is the one-tile shift
  // that straight_runs allows for.
  EXPECT_EQ(route[1].pos, (Pos{4, 3, 72, 72}));  // 24 - 48 carried into the tile before
  EXPECT_EQ(route[2], vr::turn_marker(0));       // east to south: right
  EXPECT_EQ(route[3].pos, (Pos{5, 9, 24, 24}));
  EXPECT_EQ(route[4], vr::turn_marker(0));       // south to west: right
  EXPECT_EQ(route[5].pos, (Pos{2, 9, 24, 72}));  // no bend
  std::vector<Waypoint> one{route[5]};
  // A bend needs two drive waypoints, so a lone one fails, and so do two entries that are both
  // markers.
  EXPECT_FALSE(vr::route_corners(one));
  std::vector<Waypoint> markers{route[0], route[2]};
  EXPECT_FALSE(vr::route_corners(markers));
}

TEST(RouteMain, OneWaypointRouteIsNotOk) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  sim::rng::GameRng rng{2};
  std::vector<Waypoint> route;
  // The start is already beside the destination across a lane pair.
  Pos dest{10, 7, 30, 30};
  const auto r = vr::route_shaped(rm, rng, route, Pos{9, 7, 72, 24}, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 1);
  // Not ok doesn't mean an empty route: one waypoint at the start is left behind, and the
  // destination has been moved onto it. A caller has to look at both.
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(route.size(), 1u);
  EXPECT_EQ(route[0].pos, (Pos{9, 7, 72, 24}));  // fixed from street kind 0
  EXPECT_EQ(dest, route[0].pos);
}

}  // namespace
