#include "sim/vehicles/vehicle_route/route.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "sim/map/path/street_fx.hpp"
#include "road_city.hpp"
#include "route_walk.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/route_main.hpp"
#include "sim/vehicles/vehicle_route/visit_grid.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;
using sim::world::Waypoint;

using route_walk::connected;
using route_walk::straight_runs;
using route_walk::usable;

bool grid_clean() {
  const auto& g = vr::VISIT_GRID.grid;
  if (!g) return true;
  for (const auto& c : g->cells)
    if (c != std::array<std::uint8_t, 4>{}) return false;
  return g->touched.empty();
}

const road_fx::Options RIVER{.width = 10, .height = 8, .river_row = 4, .avenues = {2, 7}};

TEST(RouteShaped, SamePositionDoesNothing) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  sim::core::rng::GameRng rng{5};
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
  o.avenues.clear();
  auto m = road_fx::road_city(o);
  auto rm = road_fx::road_map(m, o);
  sim::core::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  Pos dest{14, 31, 72, 24};
  const auto r = vr::route_shaped(rm, rng, route, Pos{14, 7, 72, 24}, dest, 0, 0, 1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.method, 0);
  EXPECT_TRUE(route.empty());
  EXPECT_FALSE(connected(m, Pos{14, 7, 0, 0}, Pos{14, 31, 0, 0}));
}

// Without a bridge the search does not run, but the finishing passes do:
// the route's last waypoint gets its lane and then the offsets of its
// tile's street kind, and the destination takes them.
TEST(RouteShaped, FinalOffsetsByStreetKind) {
  auto o = RIVER;
  o.avenues.clear();
  struct Case {
    std::optional<std::uint8_t> kind;  // none: not a street tile
    std::int8_t dx, dy;
    std::int8_t sx, sy;
  };
  const Case cases[] = {
      {0, 1, 0, 72, 24},   {8, 0, -1, 72, 24},  {1, -1, 0, 24, 72}, {9, 0, 1, 24, 72},
      {2, 0, 1, 72, 72},   {10, 1, 0, 72, 72},  {3, 0, -1, 24, 24}, {11, -1, 0, 24, 24},
      // A junction keeps the lane the offset pass gave; others set the one across the heading.
      {54, 1, 0, 24, 50},  {54, 0, -1, 40, 72}, {20, -1, 0, 72, 50}, {20, 0, 1, 40, 24},
      {4, 1, 0, 24, 50},   {12, 0, -1, 40, 72}, {std::nullopt, 1, 0, 24, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.kind ? int{*c.kind} : -1) << " " << int{c.dx} << "," << int{c.dy});
    auto m = road_fx::road_city(o);
    if (c.kind) road_fx::put_street(m, 12, 12, *c.kind);
    auto rm = road_fx::road_map(m, o);
    sim::core::rng::GameRng rng{1};
    std::vector<Waypoint> route{Waypoint{{12, 12, 10, 10}, 0, 0, 0, c.dx, c.dy}};
    Pos dest{14, 31, 0, 0};
    const auto r = vr::route_shaped(rm, rng, route, Pos{14, 7, 40, 50}, dest, 0, 0, 1);
    EXPECT_EQ(r.method, 0);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(route.size(), 1u);
    EXPECT_EQ(route[0].pos, (Pos{12, 12, c.sx, c.sy}));
    EXPECT_EQ(dest, route[0].pos);
    EXPECT_EQ(rng.state, 1u);
  }
}

TEST(RouteBridge, AvenueAndCrossingPlace) {
  struct Case {
    std::vector<std::int32_t> avenues;
    Pos s, t;
    std::optional<std::int16_t> x;  // the bridge's x on the river's middle row 22
  };
  // River rows 21..23; north is y <= 20.
  const Case cases[] = {
      // Starting in an avenue column the right way: its own x.
      {{2, 7}, {10, 7, 48, 48}, {40, 36, 48, 48}, 10},
      {{2, 7}, {13, 36, 48, 48}, {40, 7, 48, 48}, 13},
      // Else the destination's x when it ends the right way in that column.
      {{2, 7}, {13, 7, 48, 48}, {11, 36, 48, 48}, 11},
      {{2, 7}, {10, 36, 48, 48}, {13, 7, 48, 48}, 13},
      // Else the lane of the start's bank.
      {{2, 7}, {13, 7, 48, 48}, {40, 36, 48, 48}, 11},
      {{2, 7}, {10, 36, 48, 48}, {40, 7, 48, 48}, 13},
      // Starting on the river: by the destination's bank and the start's place.
      {{2, 7}, {12, 22, 48, 48}, {40, 36, 48, 48}, 11},
      {{2, 7}, {12, 22, 60, 48}, {40, 7, 48, 48}, 13},
      {{2, 7}, {12, 22, 60, 48}, {40, 22, 48, 48}, 11},
      {{2, 7}, {12, 22, 30, 48}, {40, 22, 48, 48}, 13},
      {{2, 7}, {10, 22, 60, 48}, {40, 22, 48, 48}, 13},
      // Outside the avenues: the nearer by the two distances, east only when strictly nearer.
      {{2, 7}, {20, 7, 48, 48}, {34, 36, 48, 48}, 36},
      {{2, 7}, {20, 7, 48, 48}, {25, 36, 48, 48}, 11},
      {{2, 7}, {20, 7, 48, 48}, {4, 36, 48, 48}, 11},
      {{7}, {10, 7, 48, 48}, {4, 36, 48, 48}, 36},
      {{2}, {40, 36, 48, 48}, {45, 7, 48, 48}, 13},
      {{}, {10, 7, 48, 48}, {4, 36, 48, 48}, std::nullopt},
  };
  for (const Case& c : cases) {
    auto o = RIVER;
    o.avenues = c.avenues;
    auto m = road_fx::road_city(o);
    auto rm = road_fx::road_map(m, o);
    const auto b = vr::route_bridge(rm, c.s, c.t);
    if (!c.x) {
      EXPECT_FALSE(b) << c.s.debug() << " " << c.t.debug();
      continue;
    }
    ASSERT_TRUE(b) << c.s.debug() << " " << c.t.debug();
    EXPECT_EQ(*b, (Pos{*c.x, 22, 48, 48})) << c.s.debug() << " " << c.t.debug();
  }
  // The bridge row is the middle of the chosen column's own river row.
  auto m = road_fx::road_city(RIVER);
  m.bands[7] = sim::world::map::Band{5u << 1, 0};
  auto rm = road_fx::road_map(m, RIVER);
  EXPECT_EQ(vr::route_bridge(rm, Pos{20, 7, 48, 48}, Pos{34, 36, 48, 48}), (Pos{36, 27, 48, 48}));
}

TEST(RouteShaped, TwoLegsOverABridge) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  sim::core::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  const Pos start{24, 7, 72, 48};
  Pos dest{34, 36, 24, 48};
  const auto b = vr::route_bridge(rm, start, dest);
  ASSERT_TRUE(b);
  EXPECT_EQ(*b, (Pos{36, 22, 48, 48}));  // avenue 7, southbound lane, river middle row
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 3);
  EXPECT_TRUE(r.ok);
  // aux: the waypoints of the first leg, before the finishing passes.
  std::vector<Waypoint> leg;
  vr::Heading h{0, 1};
  ASSERT_TRUE(vr::route_slow(rm, leg, start, *b, h, false));
  EXPECT_EQ(r.aux, leg.size());
  EXPECT_TRUE(straight_runs(m, start, route));
  bool crossed = false;
  for (const auto& w : route) crossed |= w.kind == 0 && w.pos.x == 36;
  EXPECT_TRUE(crossed);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteShaped, ASecondLegThatFailsKeepsTheFirst) {
  auto m = road_fx::road_city(RIVER);
  // Wall the destination on the south bank in on every side.
  const Pos dest{34, 36, 24, 48};
  for (std::int32_t y = 35; y <= 37; ++y)
    for (std::int32_t x = 33; x <= 35; ++x)
      if (x != dest.x || y != dest.y) {
        auto t = m.tile_mut(x, y);
        t.tile->kind = road_fx::WATER;
        *t.kind = {road_fx::WATER, t.tile->street_kind};
      }
  auto rm = road_fx::road_map(m, RIVER);
  const Pos start{24, 7, 72, 48};
  const auto b = vr::route_bridge(rm, start, dest);
  ASSERT_TRUE(b);
  std::vector<Waypoint> leg;
  vr::Heading h{0, 1};
  ASSERT_TRUE(vr::route_slow(rm, leg, start, *b, h, false));
  sim::core::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  Pos d = dest;
  const auto r = vr::route_shaped(rm, rng, route, start, d, 0, 0, 1);
  EXPECT_EQ(r.method, -1);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(route, leg) << "no lanes or markers after a failed leg";
  EXPECT_EQ(d, dest);
  EXPECT_EQ(rng.state, 1u);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteShaped, RaySearchNearTheRiver) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  sim::core::rng::GameRng rng{3};
  std::vector<Waypoint> route;
  const Pos start{4, 17, 72, 48};
  Pos dest{30, 16, 48, 48};
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(straight_runs(m, start, route));
  EXPECT_EQ(dest.same_tile(route.back().pos), true);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteShaped, StraightRunRouterAwayFromTheRiver) {
  auto m = road_fx::road_city({.width = 10, .height = 8});
  auto rm = road_fx::road_map(m, {});
  sim::core::rng::GameRng rng{3};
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
  for (auto [x, y] : {std::pair{19, 15}, {19, 17}, {18, 16}, {20, 16}, {18, 15}, {18, 17}, {20, 15}, {20, 17}}) {
    auto t = m.tile_mut(x, y);
    t.tile->kind = road_fx::WATER;
    *t.kind = {road_fx::WATER, t.tile->street_kind};
  }
  auto rm = road_fx::road_map(m, RIVER);
  sim::core::rng::GameRng rng{3};
  std::vector<Waypoint> route;
  Pos d = dest;
  const auto r = vr::route_shaped(rm, rng, route, Pos{4, 17, 72, 48}, d, 0, 0, 1);
  EXPECT_EQ(r.method, -1);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(route.empty());
  EXPECT_TRUE(grid_clean());
  // A vehicle without a heading near the river fails at once.
  route.clear();
  d = Pos{30, 16, 48, 48};
  EXPECT_EQ(vr::route_shaped(rm, rng, route, Pos{4, 17, 72, 48}, d, 0, 0, 0).method, -1);
}

// A router that reaches its step limit is not a failure: its partial route
// is finished and counts as method 1.
TEST(RouteShaped, StraightRunRouterAtItsStepLimitIsMethodOne) {
  auto m = road_fx::road_city({.width = 10, .height = 8});
  for (std::int32_t y = 18; y <= 26; ++y)
    for (std::int32_t x = 23; x <= 31; ++x)
      if (x == 23 || x == 31 || y == 18 || y == 26) {
        auto t = m.tile_mut(x, y);
        t.tile->kind = road_fx::WATER;
        t.tile->flags28 = 0;
        *t.kind = {road_fx::WATER, 0};
      }
  auto rm = road_fx::road_map(m, {});
  const Pos start{4, 7, 72, 24};
  std::vector<Waypoint> alone;
  Pos z{29, 22, 48, 48};
  ASSERT_FALSE(vr::route_main(rm, alone, start, z, 0, 0, 1));
  sim::core::rng::GameRng rng{1};
  std::vector<Waypoint> route;
  Pos dest{29, 22, 48, 48};
  const auto r = vr::route_shaped(rm, rng, route, start, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 1);
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(dest, route.back().pos);
}

TEST(RouteSlow, ArrivesWithTheDestinationsOffsets) {
  auto m = road_fx::road_city({.width = 20, .height = 8, .river_row = 4});
  auto rm = road_fx::road_map(m, {.river_row = 4});
  std::vector<Waypoint> route;
  vr::Heading h{1, 0};
  EXPECT_TRUE(vr::route_slow(rm, route, Pos{10, 15, 48, 72}, Pos{30, 15, 48, 72}, h, false));
  ASSERT_EQ(route.size(), 1u);
  EXPECT_EQ(route[0].pos, (Pos{30, 15, 48, 72}));
  EXPECT_EQ(h, (vr::Heading{1, 0}));
}

// A wall of water across tiles 14..16 from the top down to a given row: the
// way round it below that row is found inside the 25-tile window and not
// outside it, though the tiles connect.
TEST(RouteSlow, TheWindowBoundsTheSearch) {
  struct Case {
    std::int32_t wall_to;  // last walled row
    bool connected, found;
  };
  for (const Case& c : {Case{-1, true, true}, Case{34, true, true}, Case{59, true, false}, Case{79, false, false}}) {
    SCOPED_TRACE(c.wall_to);
    auto m = road_fx::road_city({.width = 10, .height = 16});
    for (std::int32_t y = 0; y <= c.wall_to; ++y)
      for (std::int32_t x = 14; x <= 16; ++x) {
        auto t = m.tile_mut(x, y);
        t.tile->kind = road_fx::WATER;
        *t.kind = {road_fx::WATER, t.tile->street_kind};
      }
    auto rm = road_fx::road_map(m, {});
    const Pos a{4, 17, 72, 48}, z{30, 16, 48, 48};
    EXPECT_EQ(connected(m, a, z), c.connected);
    std::vector<Waypoint> route;
    vr::Heading h{0, 1};
    EXPECT_EQ(vr::route_slow(rm, route, a, z, h, false), c.found);
    if (c.found) { EXPECT_TRUE(straight_runs(m, a, route)); }
    EXPECT_TRUE(grid_clean());
  }
}

TEST(RouteSlow, ExtraRayTurningRightAtOnce) {
  auto m = road_fx::road_city(RIVER);
  auto rm = road_fx::road_map(m, RIVER);
  // West on the westbound lane of row 14, the destination straight north.
  std::vector<Waypoint> route;
  vr::Heading h{-1, 0};
  ASSERT_TRUE(vr::route_slow(rm, route, Pos{15, 14, 72, 72}, Pos{15, 6, 48, 48}, h, false));
  ASSERT_EQ(route.size(), 2u);
  EXPECT_EQ(route[0], (Waypoint{{15, 14, 48, 48}, 0, 0, 0, -1, 0}));
  EXPECT_EQ(route[1], (Waypoint{{15, 6, 48, 48}, 0, 0, 0, 0, -1}));
  EXPECT_EQ(h, (vr::Heading{0, -1}));
  route.clear();
  h = {-1, 0};
  ASSERT_TRUE(vr::route_slow(rm, route, Pos{15, 14, 24, 72}, Pos{15, 6, 48, 48}, h, false));
  EXPECT_NE(route[0].pos, (Pos{15, 14, 48, 48}));
}

TEST(VisitGrid, HandedBackClean) {
  {
    auto g = vr::VisitGrid::take(100);
    g.index_mut(7)[1] = 1;
    g.index_mut(99)[3] = 1;
    // Marked again once set: cleaned all the same.
    g.index_mut(7)[0] = 1;
    g.index_mut(99)[2] = 1;
    g.index_mut(99)[3] = 1;
  }
  ASSERT_TRUE(vr::VISIT_GRID.grid);
  EXPECT_EQ(vr::VISIT_GRID.grid->cells.size(), 100u);
  EXPECT_TRUE(grid_clean());
  auto g = vr::VisitGrid::take(100);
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
  std::mt19937 pick(11);
  sim::core::rng::GameRng rng{17};
  int ok = 0;
  for (int n = 0; n < 300; ++n) {
    const Pos a = lanes[pick() % lanes.size()];
    Pos b = lanes[pick() % lanes.size()];
    // Travel directions of street kinds 0 to 3: south, north, west, east.
    static constexpr std::int8_t DX[4] = {0, 0, -1, 1}, DY[4] = {1, -1, 0, 0};
    const std::uint8_t k = m.tile(a.x, a.y)->street_kind;
    std::vector<Waypoint> route;
    const Pos want = b;
    const auto r = vr::route_shaped(rm, rng, route, a, b, 0, DX[k], DY[k]);
    if (!connected(m, a, want)) {
      EXPECT_FALSE(r.ok) << a.debug() << " " << want.debug();
    }
    if (!r.ok) continue;
    ++ok;
    EXPECT_TRUE(straight_runs(m, a, route)) << a.debug() << " " << want.debug() << " method " << r.method;
  }
  EXPECT_GT(ok, 150);
  EXPECT_TRUE(grid_clean());
}

TEST(RouteLanes, TurnSets) {
  struct Turn {
    std::int8_t pdx, pdy, ndx, ndy;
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
      auto tile = m.tile_mut(7, 7);
      tile.tile->kind = 0;
      tile.tile->street_kind = static_cast<std::uint8_t>(k);
      *tile.kind = {0, tile.tile->street_kind};
      std::vector<Waypoint> route{Waypoint{{7, 7, 48, 48}, 0, 0, 0, t.pdx, t.pdy},
                                  Waypoint{{12, 12, 48, 48}, 0, 0, 0, t.ndx, t.ndy}};
      sim::core::rng::GameRng rng{1};
      const bool want = k == 54 || (k < 64 && ((t.set >> k) & 1));
      EXPECT_EQ(vr::route_lanes(rm, rng, route, Pos{0, 0, 30, 40}), want) << k;
      if (!want) continue;
      if (t.pdx != 0) {
        EXPECT_EQ(route[0].pos, (Pos{7, 7, t.lane, 40})) << k;
        EXPECT_EQ(route[1].pos.sx, t.lane);
      } else {
        EXPECT_EQ(route[0].pos, (Pos{7, 7, 30, t.lane})) << k;
        EXPECT_EQ(route[1].pos.sy, t.lane);
      }
      EXPECT_EQ(rng.state, 1u);
    }
}

// A turn on a junction tile (kind 54) takes its lane from the turn outside
// an avenue band; inside one it keeps or sets it by the place in the block,
// and draws once for the three middle places (odd 24, even 72).
TEST(RouteLanes, JunctionTurnsInsideAnAvenueBand) {
  for (bool along_x : {true, false})
    for (std::int8_t dir : {1, -1})
      for (std::int8_t turn : {1, -1})
        for (std::int16_t at = 4; at <= 10; ++at) {
          SCOPED_TRACE(testing::Message() << (along_x ? "x" : "y") << " dir " << int{dir} << " turn " << int{turn}
                                          << " at " << at);
          auto m = road_fx::road_city();
          auto rm = road_fx::road_map(m, {});
          // Band 1 covers tiles 5..9 of the axis across which the turn is made.
          (along_x ? rm.avenue_cols : rm.avenue_rows)[0] = 1;
          const Pos p = along_x ? Pos{at, 12, 30, 30} : Pos{12, at, 30, 30};
          road_fx::put_street(m, p.x, p.y, road_fx::JUNCTION);
          std::vector<Waypoint> route{
              along_x ? Waypoint{p, 0, 0, 0, dir, 0} : Waypoint{p, 0, 0, 0, 0, dir},
              along_x ? Waypoint{{at, 20, 48, 48}, 0, 0, 0, 0, turn} : Waypoint{{20, at, 48, 48}, 0, 0, 0, turn, 0}};
          sim::core::rng::GameRng rng{2}, want{2};
          const bool band = at >= 5 && at <= 9;
          const std::int32_t place = at % 5;
          // Turning south or west takes 72 at the block's first place; north or east 24 at its last.
          const bool to_72 = along_x ? turn > 0 : turn < 0;
          std::int32_t lane;
          if (!band) lane = to_72 ? 72 : 24;
          else if (place == 0) lane = to_72 ? 72 : 30;
          else if (place == 4) lane = to_72 ? 30 : 24;
          else lane = (want.next() & 1) ? 24 : 72;
          std::vector<std::string> sites;
          sites = street_fx::draw_sites([&] { EXPECT_TRUE(vr::route_lanes(rm, rng, route, Pos{0, 0, 40, 50})); });
          EXPECT_EQ(rng, want);
          EXPECT_EQ(sites.size(), band && place >= 1 && place <= 3 ? 1u : 0u);
          for (const auto& site : sites) EXPECT_EQ(site, "sim/vehicles/vehicle_route/route.cpp");
          if (along_x) {
            EXPECT_EQ(route[0].pos, (Pos{p.x, p.y, static_cast<std::int8_t>(lane), 50}));
            EXPECT_EQ(route[1].pos.sx, lane) << "the lane is carried on";
          } else {
            EXPECT_EQ(route[0].pos, (Pos{p.x, p.y, 40, static_cast<std::int8_t>(lane)}));
            EXPECT_EQ(route[1].pos.sy, lane) << "the lane is carried on";
          }
        }
}

TEST(RouteCorners, MarkersAtBends) {
  std::vector<Waypoint> route{Waypoint{{3, 3, 0, 0}, 1, 9, 0, 0, 0}, Waypoint{{5, 3, 24, 72}, 0, 0, 0, 1, 0},
                              Waypoint{{5, 9, 24, 72}, 0, 0, 0, 0, 1}, Waypoint{{2, 9, 24, 72}, 0, 0, 0, -1, 0},
                              Waypoint{{0, 9, 24, 72}, 0, 0, 0, -1, 0}};
  ASSERT_TRUE(vr::route_corners(route));
  ASSERT_EQ(route.size(), 7u);
  EXPECT_EQ(route[1].pos, (Pos{4, 3, 72, 72}));  // 24 - 48 carried into the tile before
  EXPECT_EQ(route[2], vr::turn_marker(0));       // east to south: right
  EXPECT_EQ(route[3].pos, (Pos{5, 9, 24, 24}));
  EXPECT_EQ(route[4], vr::turn_marker(0));       // south to west: right
  EXPECT_EQ(route[5].pos, (Pos{2, 9, 24, 72}));  // no bend
  std::vector<Waypoint> one{route[5]};
  EXPECT_FALSE(vr::route_corners(one));
  std::vector<Waypoint> markers{route[0], route[2]};
  EXPECT_FALSE(vr::route_corners(markers));
}

TEST(RouteMain, OneWaypointRouteIsNotOk) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  sim::core::rng::GameRng rng{2};
  std::vector<Waypoint> route;
  // The start is already beside the destination across a lane pair.
  Pos dest{10, 7, 30, 30};
  const auto r = vr::route_shaped(rm, rng, route, Pos{9, 7, 72, 24}, dest, 0, 0, 1);
  EXPECT_EQ(r.method, 1);
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(route.size(), 1u);
  EXPECT_EQ(route[0].pos, (Pos{9, 7, 72, 24}));  // fixed from street kind 0
  EXPECT_EQ(dest, route[0].pos);
}

}  // namespace
