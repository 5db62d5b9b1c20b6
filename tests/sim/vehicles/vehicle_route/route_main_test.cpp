/*
 * Checks the router that builds a route from straight runs, from its parts up to whole searches.
 * The probe tests rewrite a few tiles of a small synthetic city and compare each answer with
 * tables of street kinds written out here. The route tests then run full searches over larger
 * cities: one that arrives, one walled off by water, and a sweep that compares the fast search
 * with its stepwise twin. The last test covers the bend kinds and the blocking rule on single
 * tiles.
 */
#include "sim/vehicles/vehicle_route/route_main.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "road_city.hpp"
#include "sim/world/map.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;
using sim::world::Waypoint;

// Packs street kinds into a mask where bit k stands for kind k, so bits({1, 3}) is 2 + 8 = 10.
// Kinds must stay below 64; the loops here stop at 60.
std::uint64_t bits(std::initializer_list<int> ks) {
  std::uint64_t v = 0;
  for (int k : ks) v |= std::uint64_t{1} << k;
  return v;
}

// Writes the tile record and also the separate kind entry that tile_mut hands out; setting just
// one would leave the two disagreeing about the tile. The default flags28 of 3 matches what
// road_city gives its streets.
void put(sim::world::map::Map& m, std::int32_t x, std::int32_t y, std::uint8_t kind, std::uint8_t street,
         std::uint8_t flags28 = 3) {
  auto t = m.tile_mut(x, y);
  t.tile->kind = kind;
  t.tile->street_kind = street;
  t.tile->flags28 = flags28;
  *t.kind = {kind, street};
}

// One probing direction with its expected answers: turn holds the kinds accepted under the tested
// position, arrive the kinds that end the walk with true on a later tile. ns marks north and
// south, whose crossing and bend rules differ from those of west and east.
struct Side {
  std::int8_t px, py;
  std::uint64_t turn, arrive;
  bool ns;
};
const Side SIDES[4] = {
    {0, -1, bits({1, 3, 5, 6, 9, 11, 13, 14, 17}), bits({1, 5, 6, 9, 13, 14}), true},
    {0, 1, bits({0, 2, 4, 7, 8, 10, 12, 15, 19}), bits({0, 4, 7, 8, 12, 15}), true},
    {-1, 0, bits({1, 2, 6, 7, 9, 10, 14, 15, 18}), bits({2, 6, 7, 10, 14, 15}), false},
    {1, 0, bits({0, 3, 4, 5, 8, 11, 12, 13, 16}), bits({3, 4, 5, 11, 12, 13}), false}};

TEST(Probe, FirstTileKinds) {
  for (const Side& s : SIDES)
    for (int k = 0; k <= 60; ++k) {
      auto m = road_fx::road_city();
      // The map view is made before the tiles are edited, so the expected answers depend on it
      // seeing later changes to m.
      auto rm = road_fx::road_map(m, {});
      put(m, 12, 12, 0, static_cast<std::uint8_t>(k));
      // The next tile gets a kind from this side's arrive set (1, 0, 2 or 3), so the walk succeeds
      // as soon as the first tile lets it start and the result depends on k alone.
      put(m, 12 + s.px, 12 + s.py, 0, s.ns ? (s.py < 0 ? 1 : 0) : (s.px < 0 ? 2 : 3));
      // Kind 54 is a crossing for all four sides, 37 just for north and south, 38 and 55 just for
      // west and east.
      const bool crossing = s.ns ? (k == 37 || k == 54) : (k == 38 || k == 54 || k == 55);
      const bool want = ((s.turn >> k) & 1) || crossing;
      EXPECT_EQ(vr::probe(rm, Pos{12, 12, 48, 48}, Pos{30, 30, 0, 0}, s.px, s.py, true), want) << k;
    }
}

TEST(Probe, TilesWalkedOn) {
  for (const Side& s : SIDES)
    for (bool meets : {true, false})
      for (int k = 0; k <= 60; ++k) {
        auto m = road_fx::road_city();
        auto rm = road_fx::road_map(m, {});
        // A turn kind of this side under the tested position, then kind k.
        const std::uint8_t first = s.ns ? (s.py < 0 ? 1 : 0) : (s.px < 0 ? 1 : 0);
        put(m, 12, 12, 0, first);
        put(m, 12 + s.px, 12 + s.py, 0, static_cast<std::uint8_t>(k));
        // Water two tiles out stops the walk there, so a kind that is merely passed over cannot
        // pick up a true from the city's own streets beyond.
        put(m, 12 + 2 * s.px, 12 + 2 * s.py, 12, 0);
        bool want = (s.arrive >> k) & 1;
        // The bend kinds answer from the tested position and the destination:
        // a destination that does not meet their rule (one tile off it) gives false.
        const std::int16_t off = meets ? 0 : 1;
        // Going north or south, z shares row 12 and lies east at x = 20, or west at x = 5 to break
        // the rule. Going east or west, z shares column 12, at y = 3 or 20, and moves to column 13
        // to break it.
        const Pos z = s.ns ? Pos{static_cast<std::int16_t>(meets ? 20 : 5), 12, 0, 0}
                           : Pos{static_cast<std::int16_t>(12 + off), s.px > 0 ? std::int16_t{3} : std::int16_t{20}, 0, 0};
        // None of these kinds is in the arrive set of its side, so they are expected to succeed
        // only through the bend rule.
        if (meets) {
          if ((k == 18 && s.py < 0) || (k == 16 && s.py > 0)) want = true;  // q.x < z.x, same row
          if (k == 17 && s.px > 0) want = true;                            // same column, z north
          if (k == 19 && s.px < 0) want = true;                            // same column, z south
        }
        EXPECT_EQ(vr::probe(rm, Pos{12, 12, 48, 48}, z, s.px, s.py, true), want)
            << int{s.px} << int{s.py} << " " << k << (meets ? "" : " off the rule");
      }
}

TEST(Probe, CrossingAtTheDestinationTakesTheLaneTest) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  // Junction tile (9, 9) is x mod 5 = 4: toward south needs x mod 5 < 3.
  ASSERT_EQ(m.tile(9, 9)->street_kind, road_fx::JUNCTION);
  EXPECT_FALSE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, 0, 1, true));
  EXPECT_TRUE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, 0, -1, true));
  EXPECT_TRUE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, 1, 0, true));   // y mod 5 = 4 >= 2
  EXPECT_FALSE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, -1, 0, true));
  // Off the map, or no side: false.
  EXPECT_FALSE(vr::probe(rm, Pos{-1, 9, 48, 48}, Pos{9, 9, 0, 0}, 1, 0, true));
  EXPECT_FALSE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, 1, 1, true));
  EXPECT_FALSE(vr::probe(rm, Pos{9, 9, 48, 48}, Pos{9, 9, 0, 0}, 0, 0, true));
}

// The offsets of start and destination differ here, 72, 24 against 10, 10, yet sharing the tile is
// enough to arrive without a waypoint.
TEST(RouteMain, SameTileFreshAppendsNothing) {
  auto m = road_fx::road_city();
  auto rm = road_fx::road_map(m, {});
  std::vector<Waypoint> route;
  Pos z{9, 7, 10, 10};
  EXPECT_TRUE(vr::route_main(rm, route, Pos{9, 7, 72, 24}, z, 0, 0, 0));
  EXPECT_TRUE(route.empty());
}

TEST(RouteMain, ArrivesAndEndsOnTheDestination) {
  auto m = road_fx::road_city({.width = 10, .height = 8});
  auto rm = road_fx::road_map(m, {});
  std::vector<Waypoint> route;
  Pos z{30, 32, 48, 48};
  // The start is on a southbound lane (x mod 5 = 4), hence the heading 0, 1. The 5 is the kind
  // expected on the final waypoint, which is compared with z as it stands after the call.
  ASSERT_TRUE(vr::route_main(rm, route, Pos{9, 7, 72, 24}, z, 5, 0, 1));
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route.back().kind, 5);
  EXPECT_EQ(route.back().pos, z);
  // Two waypoints in a row may share a tile only if the heading changes between them; otherwise
  // the second would add nothing to the run.
  for (std::size_t i = 1; i < route.size(); ++i)
    EXPECT_FALSE(route[i].pos.same_tile(route[i - 1].pos) && route[i].dx == route[i - 1].dx &&
                 route[i].dy == route[i - 1].dy);
}

TEST(RouteMain, UnreachableEndsAtTheStepLimit) {
  auto m = road_fx::road_city({.width = 10, .height = 8});
  // The destination's block is cut off by water all around.
  for (std::int32_t y = 18; y <= 26; ++y)
    for (std::int32_t x = 23; x <= 31; ++x)
      if (x == 23 || x == 31 || y == 18 || y == 26) put(m, x, y, road_fx::WATER, 0, 0);
  auto rm = road_fx::road_map(m, {});
  std::vector<Waypoint> route;
  Pos z{29, 22, 48, 48};
  // False here means the search gave up without arriving, and the destination must come back
  // untouched, offsets included.
  EXPECT_FALSE(vr::route_main(rm, route, Pos{4, 7, 72, 24}, z, 0, 0, 1));
  EXPECT_EQ(z, (Pos{29, 22, 48, 48}));
}

// Skipping the repeated rounds of a search changes nothing: the answer, the
// waypoints and the destination equal those of the search run step by step,
// over street pairs of a plain city, one with a block walled off by water and
// one with a river and avenues; from a fresh route and from one that goes on.
TEST(RouteMain, SkippedRoundsGiveTheStepwiseAnswer) {
  struct City {
    road_fx::Options o;
    bool walled;
  };
  const City cities[] = {{{.width = 10, .height = 8}, false},
                         {{.width = 10, .height = 8}, true},
                         {{.width = 10, .height = 8, .river_row = 4, .avenues = {3, 7}}, false}};
  std::size_t arrived = 0, capped_bare = 0, capped_growing = 0;
  for (const City& c : cities) {
    auto m = road_fx::road_city(c.o);
    if (c.walled)
      for (std::int32_t y = 18; y <= 26; ++y)
        for (std::int32_t x = 23; x <= 31; ++x)
          if (x == 23 || x == 31 || y == 18 || y == 26) put(m, x, y, road_fx::WATER, 0, 0);
    const auto rm = road_fx::road_map(m, c.o);
    std::vector<Pos> lanes;
    for (std::int32_t y = 0; y < m.height * 5; y += 3)
      for (std::int32_t x = 0; x < m.width * 5; x += 2)
        if (const auto* t = m.tile(x, y); t && t->kind == 0) lanes.push_back(Pos{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 72, 24});
    // The strides thin out the pairs but still let both indices meet, for example at 14, so a
    // start equal to its destination is covered too.
    for (std::size_t i = 0; i < lanes.size(); i += 7)
      for (std::size_t j = 3; j < lanes.size(); j += 11)
        for (const auto& [dx0, dy0, goes_on] : {std::tuple{0, 0, false}, std::tuple{1, 0, false},
                                                 std::tuple{0, -1, false}, std::tuple{0, 0, true}}) {
          std::vector<Waypoint> skipped, stepwise;
          // The continuing case passes no heading of its own; the route already holds a waypoint
          // on the start tile heading south.
          if (goes_on) skipped.push_back(Waypoint{lanes[i], 0, 0, 0, 0, 1});
          stepwise = skipped;
          // Each search gets its own copy of the destination, so a change made by one cannot reach
          // the other and hide a difference.
          Pos z1 = lanes[j], z2 = lanes[j];
          const auto a = static_cast<std::int8_t>(dx0), b = static_cast<std::int8_t>(dy0);
          const bool r1 = vr::route_main(rm, skipped, lanes[i], z1, 3, a, b);
          const bool r2 = vr::route_main_stepwise(rm, stepwise, lanes[i], z2, 3, a, b);
          ASSERT_EQ(r1, r2) << lanes[i].debug() << " to " << lanes[j].debug();
          ASSERT_EQ(z1, z2) << lanes[i].debug() << " to " << lanes[j].debug();
          ASSERT_EQ(skipped, stepwise) << lanes[i].debug() << " to " << lanes[j].debug();
          const std::size_t before = goes_on ? 1 : 0;
          if (r1) ++arrived;
          else if (skipped.size() > before + 8) ++capped_growing;
          else ++capped_bare;
        }
  }
  // The table reaches arrivals, searches that repeat without adding waypoints
  // and searches whose repeated rounds add them.
  EXPECT_GT(arrived, 0u);
  EXPECT_GT(capped_bare, 0u);
  EXPECT_GT(capped_growing, 0u);
}

TEST(RouteMain, BendKinds) {
  struct Case {
    std::int8_t dx, dy, px, py;
    std::uint8_t kind;
  };
  // Heading and side together choose the kind. The cases with side 0, 0 still get one: 18 when
  // heading east, 16 when heading south.
  for (const Case& c : {Case{-1, 0, 0, -1, 19}, Case{-1, 0, 0, 1, 16}, Case{1, 0, 0, 0, 18}, Case{1, 0, 0, 1, 17},
                        Case{0, -1, -1, 0, 19}, Case{0, -1, 1, 0, 18}, Case{0, 1, 0, 0, 16}, Case{0, 1, 1, 0, 17}})
    EXPECT_EQ(vr::bend_kind(c.dx, c.dy, c.px, c.py), c.kind);
  auto m = road_fx::road_city();
  // Kind 17 is what bend_kind gives for 1, 0, 0, 1, and those same numbers are blocked on this
  // tile, while the opposite side, 0, -1, passes.
  put(m, 12, 12, 0, 17);
  EXPECT_TRUE(vr::blocked(m, Pos{12, 12, 0, 0}, 1, 0, 0, 1));
  EXPECT_FALSE(vr::blocked(m, Pos{12, 12, 0, 0}, 1, 0, 0, -1));
  // With flags28 at 1 instead of 3, the arguments that passed just above are now blocked.
  put(m, 12, 12, 0, 3, 1);
  EXPECT_TRUE(vr::blocked(m, Pos{12, 12, 0, 0}, 1, 0, 0, -1));  // not for vehicles
}

}  // namespace
