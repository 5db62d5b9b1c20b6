/*
 * Tests how a vehicle looks for a place to stop along its route and parks there. find_stop walks
 * the route, passes marked lanes and cuts the route at the tile it takes; the early checks let
 * parking go on, put it off or refuse it; park then moves the stop marks on the map and reports
 * its changes. The bits in flags2c link these steps, since the mark set for one stop makes a
 * search pass that tile. Vehicles with and without an owner have their own entry points, and the
 * tests compare their rules.
 */
#include "sim/vehicles/vehicle_route/park.hpp"

#include <gtest/gtest.h>

#include "formats/save/game.hpp"
#include "road_city.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;
using sim::world::Waypoint;

Waypoint drive(std::int16_t x, std::int16_t y, std::int8_t dx, std::int8_t dy) {
  return Waypoint{{x, y, 48, 48}, 0, 0, 0, dx, dy};
}

void mark(sim::world::map::Map& m, std::int32_t x, std::int32_t y, std::uint32_t bits) {
  // The bits are added to those the tile already has. The tile must exist on the map.
  m.tile_mut(x, y).tile->flags2c |= bits;
}

// Row 10 of the road city is an eastbound lane (street kind 3) whose side
// neighbours on row 9 are the westbound lane; junctions at x mod 5 = 0, 4.
TEST(FindStop, AlongTheRoute) {
  // Tiles in marked get bit 0x40 and those in side_marked get 0x80, so both bits are shown to turn
  // the search away.
  struct Case {
    const char* what;
    Pos v;
    std::vector<Waypoint> route;
    bool avenue;
    std::vector<std::pair<std::int32_t, std::int32_t>> marked, side_marked;
    bool on_route;
    Pos stop;                     // when on the route
    std::vector<Waypoint> after;  // the route afterwards, when on the route
  };
  // The stop keeps the direction of its leg, (1, 0), but has the lane offsets 24, 24 in place of
  // the 48, 48 that drive() gives.
  const Waypoint cut{{7, 10, 24, 24}, 0, 0, 0, 1, 0};
  // From x = 2 the walk meets the junction tiles 4 and 5. Without the avenue flag it crosses them
  // and stops at 6; with the flag the same route gives no stop. In the second-leg case 7, 8 and 11
  // are marked and 9 and 10 are junction tiles, which leaves the corner at 12.
  const Case cases[] = {
      {"the first cell is never taken", {6, 10, 72, 24}, {drive(30, 10, 1, 0)}, true, {}, {}, true, {7, 10, 24, 24},
       {cut}},
      {"a marked lane is passed", {6, 10, 72, 24}, {drive(30, 10, 1, 0)}, true, {{7, 10}}, {}, true, {8, 10, 24, 24},
       {Waypoint{{8, 10, 24, 24}, 0, 0, 0, 1, 0}}},
      {"a marked side neighbour is passed", {6, 10, 72, 24}, {drive(30, 10, 1, 0)}, true, {}, {{7, 9}}, true,
       {8, 10, 24, 24}, {Waypoint{{8, 10, 24, 24}, 0, 0, 0, 1, 0}}},
      {"the route is cut at the stop", {6, 10, 72, 24}, {drive(12, 10, 1, 0), drive(12, 20, 0, 1), drive(30, 20, 1, 0)},
       true, {}, {}, true, {7, 10, 24, 24}, {cut}},
      {"a stop on the second leg, from the first leg's end", {6, 10, 72, 24},
       {drive(12, 10, 1, 0), drive(12, 20, 0, 1)}, false, {{7, 10}, {8, 10}, {11, 10}}, {}, true, {12, 10, 24, 24},
       {drive(12, 10, 1, 0), Waypoint{{12, 10, 24, 24}, 0, 0, 0, 0, 1}}},
      {"junctions are passed over without the avenue flag", {2, 10, 72, 24}, {drive(30, 10, 1, 0)}, false, {}, {},
       true, {6, 10, 24, 24}, {Waypoint{{6, 10, 24, 24}, 0, 0, 0, 1, 0}}},
      {"a junction ends the walk with the avenue flag", {2, 10, 72, 24}, {drive(30, 10, 1, 0)}, true, {}, {}, false,
       {}, {}},
      {"a stop on the leg to the vehicle's own tile is refused", {20, 10, 72, 24},
       {Waypoint{{6, 10, 48, 24}, 1, 10, 0, 1, 0}, drive(20, 10, 1, 0)}, true, {}, {}, false, {}, {}},
      {"near the map's edge, and a walker off the waypoint's line", {6, 25, 72, 24}, {drive(30, 26, 1, 0)}, true, {},
       {}, false, {}, {}},
      {"no drive point", {6, 10, 72, 24}, {Waypoint{{6, 10, 48, 48}, 2, 0, 0, 0, 0}}, true, {}, {}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = road_fx::road_city();
    // The rows count on this tile being an eastbound lane, so a changed city fails here and not in
    // a puzzling case.
    ASSERT_EQ(m.tile(7, 10)->street_kind, road_fx::EAST);
    for (auto [x, y] : c.marked) mark(m, x, y, 0x40);
    for (auto [x, y] : c.side_marked) mark(m, x, y, 0x80);
    sim::core::rng::GameRng rng{3};
    std::vector<Waypoint> route = c.route;
    const vr::StopVehicle v{c.v, 2, 8, m.tile(c.v.x, c.v.y), 0};
    const vr::StopFound s = vr::find_stop(m, rng, route, v, c.v, c.avenue);
    EXPECT_EQ(s.on_route, c.on_route);
    // When the route gives no stop, the other results are left unchecked.
    if (!c.on_route) continue;
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.pos, c.stop);
    EXPECT_EQ(route, c.after);
    EXPECT_EQ(rng.state, 3u) << "no draws along the route";
  }
}

vr::ParkRecord on_lane() {
  vr::ParkRecord r;
  r.route = {drive(12, 10, 1, 0), drive(12, 20, 0, 1)};
  r.pos = Pos{6, 10, 72, 24};
  // The previous stop, away from the route, so that its mark can be seen to move. In state_bits,
  // 0x40 is the bit that parking clears and 0x01 one that it must keep.
  r.stop = Pos{3, 3, 48, 48};
  r.state_bits = 0x41;
  r.heading = 2;
  r.dirs = 8;
  return r;
}

TEST(Park, EntryChecks) {
  struct Case {
    const char* what;
    // Alters the lane set-up before the call; the lambdas capture nothing, so they fit a plain
    // function pointer.
    void (*change)(vr::ParkRecord&, sim::world::map::Map&);
    bool owned, ownerless;
    std::uint32_t owned_flags, ownerless_flags;  // flags158 afterwards
  };
  // In flags158, 1 means parking is put off and 2 means parked. The two entry points part over a
  // marker, a running script and the kind 37 and 38 crossings, where just the owned one sets 1,
  // and over the plan flag, which stops just the ownerless one. On a bend both put it off.
  const Case cases[] = {
      {"on a lane", [](vr::ParkRecord&, sim::world::map::Map&) {}, true, true, 0, 0},
      {"an empty route", [](vr::ParkRecord& r, sim::world::map::Map&) { r.route.clear(); }, false, false, 0, 0},
      {"a stop first", [](vr::ParkRecord& r, sim::world::map::Map&) { r.route[0].kind = 2; }, false, false, 0, 0},
      {"a marker first", [](vr::ParkRecord& r, sim::world::map::Map&) { r.route[0].kind = 1; }, false, false, 1, 0},
      {"a deferred parking is cleared on a lane", [](vr::ParkRecord& r, sim::world::map::Map&) { r.flags158 = 1; }, true,
       true, 0, 0},
      {"already parked", [](vr::ParkRecord& r, sim::world::map::Map&) { r.flags158 = 2; }, false, false, 2, 2},
      {"a script runs", [](vr::ParkRecord& r, sim::world::map::Map&) { r.vehicle_bits = 2; }, false, false, 1, 0},
      {"the plan flag", [](vr::ParkRecord& r, sim::world::map::Map&) { r.vehicle_bits = 4; }, true, false, 0, 0},
      {"on a junction",
       [](vr::ParkRecord& r, sim::world::map::Map&) { r.pos = Pos{5, 10, 48, 48}; }, true, true, 0, 0},
      {"on a kind 37 crossing",
       [](vr::ParkRecord&, sim::world::map::Map& m) { m.tile_mut(6, 10).tile->street_kind = 37; }, false, true, 1, 0},
      {"on a kind 38 crossing",
       [](vr::ParkRecord&, sim::world::map::Map& m) { m.tile_mut(6, 10).tile->street_kind = 38; }, false, true, 1, 0},
      {"on a bend", [](vr::ParkRecord&, sim::world::map::Map& m) { m.tile_mut(6, 10).tile->street_kind = 16; }, false,
       false, 1, 1},
      {"off the map", [](vr::ParkRecord& r, sim::world::map::Map&) { r.pos = Pos{-3, 10, 48, 48}; }, true, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool owned : {true, false}) {
      auto m = road_fx::road_city();
      vr::ParkRecord r = on_lane();
      c.change(r, m);
      // Read after the change and before the call. For an owned vehicle 0x41 must become 0x01 in
      // the refused cases too, so the clearing cannot depend on the outcome.
      const std::uint32_t state = r.state_bits;
      if (owned) {
        EXPECT_EQ(vr::park_early(m, r), c.owned);
        EXPECT_EQ(r.flags158, c.owned_flags);
        EXPECT_EQ(r.state_bits, state & ~0x40u) << "the go-to-plan bit is cleared";
      } else {
        EXPECT_EQ(vr::park_ownerless_early(m, r, 3), c.ownerless);
        EXPECT_EQ(r.flags158, c.ownerless_flags);
        EXPECT_EQ(r.state_bits, state);
      }
    }
  }
  auto m = road_fx::road_city();
  vr::ParkRecord r = on_lane();
  // The same lane lets type 3 through above, so the refusal comes from the type alone.
  EXPECT_FALSE(vr::park_ownerless_early(m, r, 8)) << "type 8 never parks without an owner";
}

TEST(Park, AStopOnTheRouteMovesTheMarks) {
  for (bool plan : {false, true}) {
    SCOPED_TRACE(plan);
    auto m = road_fx::road_city();
    const formats::save::game::GameState game;
    sim::core::rng::GameRng rng{5};
    vr::ParkRecord r = on_lane();
    r.vehicle_bits = plan ? 4 : 0;
    const auto old = r.route;
    const vr::Parked p = vr::park(m, game, rng, r);
    const std::uint32_t set = plan ? 0x60 : 0x40;
    // The old stop at (3, 3) is listed first, with nothing set, and then the new one. The plan
    // flag adds 0x20 to the new mark, making 0x60.
    EXPECT_EQ(p.changes, (std::vector<vr::MarkChange>{{0xE0, 3, 3, 0}, {0x80, 7, 10, set}}));
    EXPECT_EQ(m.tile(7, 10)->flags2c & 0xE0, set);
    EXPECT_EQ(r.stop, (Pos{7, 10, 24, 24}));
    EXPECT_EQ(r.route, (std::vector<Waypoint>{Waypoint{{7, 10, 24, 24}, 0, 0, 0, 1, 0}}));
    EXPECT_EQ(r.flags158, 2u);
    EXPECT_EQ(r.stop_code, 0) << "the route was not empty: no stop waypoints";
    EXPECT_FALSE(p.failed);
    // The stop lay on the route, so cutting it was enough and no new route was needed.
    EXPECT_EQ(p.routes, 0);
    // The cut-off waypoint's id went back with its old contents; the kept one
    // records its new contents.
    EXPECT_EQ(p.log.ops, (std::vector<vr::PoolLog::Entry>{{vr::PoolLog::Op::GiveBack, 1}}));
    EXPECT_EQ(p.log.ids, std::vector<std::uint32_t>{0});
    EXPECT_EQ(p.log.contents.at(1), old[1]);
    EXPECT_EQ(p.log.contents.at(0), r.route[0]);
    EXPECT_EQ(rng.state, 5u);
  }
}

// Every lane of the city is marked but one, (17, 15): the first search sends
// the vehicle there; the second finds nothing, and the route to the first
// stop stands without finishing the parking.
TEST(Park, ASecondSearchThatFindsNothingKeepsTheFirstRoute) {
  for (bool owned : {true, false}) {
    SCOPED_TRACE(owned);
    auto m = road_fx::road_city();
    // Width and height count blocks of 5 by 5 tiles, so both are multiplied to reach the last
    // tile.
    for (std::int32_t y = 0; y < m.height * 5; ++y)
      for (std::int32_t x = 0; x < m.width * 5; ++x) {
        const sim::world::map::Tile* t = m.tile(x, y);
        if (t->kind == 0 && t->street_kind <= 3) mark(m, x, y, 0x40);
      }
    m.tile_mut(17, 15).tile->flags2c &= ~0xE0u;
    // This assignment replaces the 0x40 set by the loop, whereas the line before removes just the
    // three mark bits.
    m.tile_mut(17, 14).tile->flags2c = 0x10;  // its partner lane, taken by no stop search
    const formats::save::game::GameState game;
    sim::core::rng::GameRng rng{5};
    vr::ParkRecord r = on_lane();
    r.route = {drive(30, 10, 1, 0)};
    vr::NoSlots none;
    const vr::Parked p = owned ? vr::park_with(m, game, rng, r, none) : vr::park_ownerless_with(m, game, rng, r, none, 3);
    EXPECT_FALSE(p.failed);
    // One route was made, to the first stop; the second search added none.
    EXPECT_EQ(p.routes, 1);
    EXPECT_EQ(r.stop.x, 17);
    EXPECT_EQ(r.stop.y, 15);
    EXPECT_EQ(m.tile(17, 15)->flags2c & 0xE0, 0x40u);
    ASSERT_FALSE(r.route.empty());
    // Compares tiles and not the offsets within them.
    EXPECT_TRUE(r.route.back().pos.same_tile(r.stop));
    if (owned) {
      EXPECT_EQ(r.flags158 & 2, 0u) << "not parked: it drives to the first stop";
    } else {
      EXPECT_EQ(r.flags158 & 2, 2u) << "parked at the first stop";
    }
  }
}

}  // namespace
