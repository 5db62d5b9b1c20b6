#include "sim/vehicles/vehicle_route/dest.hpp"

#include <gtest/gtest.h>

#include "road_city.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/route.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;
using sim::world::Waypoint;

Waypoint drive(std::int16_t x, std::int16_t y, std::int8_t dx, std::int8_t dy, std::int8_t sx = 48,
               std::int8_t sy = 48) {
  return Waypoint{{x, y, sx, sy}, 0, 0, 0, dx, dy};
}
Waypoint marker(std::int16_t x, std::int16_t y) { return Waypoint{{x, y, 10, 20}, 1, 0, 0, 0, 0}; }
Waypoint stop_point(std::int16_t x, std::int16_t y) { return Waypoint{{x, y, 48, 48}, 2, 0, 0, 0, 0}; }

TEST(SetDestination, StartHeading) {
  struct Case {
    std::vector<Waypoint> route;
    std::uint8_t tile_kind, heading, dirs;
    vr::Heading want;
    Pos pos;  // the vehicle's position afterwards (from (5, 5, 30, 60))
  };
  const Case cases[] = {
      // The first drive point, or the first one before a stop, with its lane.
      {{drive(9, 5, 1, 0, 10, 10)}, 0, 0, 8, {1, 0}, {5, 5, 30, 60}},
      {{marker(1, 1), drive(5, 9, 0, -1, 11, 12)}, 0, 0, 8, {0, -1}, {5, 5, 11, 60}},
      {{marker(1, 1), Waypoint{{1, 1, 0, 0}, 3, 0, 0, 1, 0}, drive(9, 5, -1, 0, 11, 12)}, 0, 0, 8, {-1, 0},
       {5, 5, 30, 12}},
      // A stop first: the street kind decides.
      {{stop_point(1, 1), drive(9, 5, 1, 0)}, 2, 0, 8, {-1, 0}, {5, 5, 30, 72}},
      {{}, 0, 0, 8, {0, 1}, {5, 5, 72, 60}},
      {{}, 8, 0, 8, {0, 1}, {5, 5, 72, 60}},
      {{}, 1, 0, 8, {0, -1}, {5, 5, 24, 60}},
      {{}, 9, 0, 8, {0, -1}, {5, 5, 24, 60}},
      {{}, 2, 0, 8, {-1, 0}, {5, 5, 30, 72}},
      {{}, 10, 0, 8, {-1, 0}, {5, 5, 30, 72}},
      {{}, 3, 0, 8, {1, 0}, {5, 5, 30, 24}},
      {{}, 11, 0, 8, {1, 0}, {5, 5, 30, 24}},
      // Any other kind: the facing, snapping the lane across it.
      {{marker(1, 1)}, 54, 0, 8, {0, -1}, {5, 5, 24, 60}},
      {{}, 54, 2, 8, {1, 0}, {5, 5, 30, 72}},
      {{}, 20, 4, 8, {0, 1}, {5, 5, 24, 60}},
      {{}, 4, 6, 8, {-1, 0}, {5, 5, 30, 72}},
      {{}, 54, 1, 8, {0, 0}, {5, 5, 24, 72}},
      {{}, 54, 3, 8, {0, 0}, {5, 5, 24, 72}},
      {{}, 54, 4, 16, {1, 0}, {5, 5, 30, 72}},
      {{}, 54, 12, 16, {-1, 0}, {5, 5, 30, 72}},
  };
  for (const Case& c : cases) {
    vr::DriveRecord rec;
    rec.route = c.route;
    rec.tile_kind = c.tile_kind;
    rec.heading = c.heading;
    rec.dirs = c.dirs;
    Pos v{5, 5, 30, 60};
    EXPECT_EQ(vr::start_heading(rec, v), c.want) << int{c.tile_kind} << " " << int{c.heading} << "/" << int{c.dirs};
    EXPECT_EQ(v, c.pos) << int{c.tile_kind} << " " << int{c.heading} << "/" << int{c.dirs};
  }
}

TEST(SetDestination, ClosingWaypoint) {
  struct Case {
    std::uint8_t kind;  // of the tile one back from the last point, (12, 11) or (11, 12)
    bool along_y;       // the last point drives along y
    std::int16_t k_at;  // the earlier drive point's y (along y) or x (along x)
    bool closed;
  };
  const Case cases[] = {
      {0, true, 5, true},    {1, true, 11, false}, {8, false, 5, false}, {9, true, 6, true},
      {2, false, 5, true},   {3, false, 11, false}, {10, true, 5, false}, {11, false, 6, true},
      {54, true, 5, true},   {54, true, 11, false}, {54, false, 5, true}, {20, false, 11, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.kind} << (c.along_y ? " along y" : " along x") << " " << c.k_at);
    auto m = road_fx::road_city();
    const Waypoint last = c.along_y ? drive(12, 12, 0, 1, 30, 40) : drive(12, 12, 1, 0, 30, 40);
    road_fx::put_street(m, last.pos.x - last.dx, last.pos.y - last.dy, c.kind);
    const Waypoint k = c.along_y ? drive(3, c.k_at, 1, 0) : drive(c.k_at, 3, 0, 1);
    std::vector<Waypoint> route{k, marker(-1, -1), last};
    vr::close_route(m, route);
    if (!c.closed) {
      EXPECT_EQ(route.size(), 3u);
      continue;
    }
    ASSERT_EQ(route.size(), 4u);
    Waypoint moved = last;
    moved.pos.x = static_cast<std::int16_t>(last.pos.x - last.dx);
    moved.pos.y = static_cast<std::int16_t>(last.pos.y - last.dy);
    EXPECT_EQ(route[2], moved);
    Waypoint tail = last;
    tail.b9 = 1;
    EXPECT_EQ(route[3], tail);
  }
  // Not closed: a single point, a marker last, no earlier drive point, or a
  // tile one back that is not a street.
  auto m = road_fx::road_city();
  road_fx::put_street(m, 12, 11, 0);
  for (std::vector<Waypoint> route : {std::vector<Waypoint>{drive(12, 12, 0, 1)},
                                      std::vector<Waypoint>{drive(3, 5, 1, 0), drive(12, 12, 0, 1), marker(1, 1)},
                                      std::vector<Waypoint>{marker(1, 1), drive(12, 12, 0, 1)},
                                      std::vector<Waypoint>{drive(3, 5, 1, 0), drive(13, 12, 0, 1)}}) {
    const auto before = route;
    vr::close_route(m, route);
    EXPECT_EQ(route, before);
  }
}

TEST(SetDestination, SameTileFailureAndMarkers) {
  const road_fx::Options river{.width = 10, .height = 8, .river_row = 4, .avenues = {2, 7}};
  auto m = road_fx::road_city(river);
  auto rm = road_fx::road_map(m, river);
  sim::core::rng::GameRng rng{4};
  vr::DriveRecord rec;
  rec.method = 7;
  rec.aux = 9;
  rec.dest = Pos{1, 2, 3, 4};
  rec.route = {marker(3, 3), marker(4, 4), drive(9, 17, 1, 0)};
  rec.tile_kind = 54;
  rec.heading = 1;  // no direction
  rec.dirs = 8;
  // The destination on the vehicle's own tile: nothing changes.
  Pos t{4, 17, 0, 0};
  EXPECT_TRUE(vr::set_destination(rm, rng, rec, Pos{4, 17, 72, 48}, t));
  EXPECT_EQ(rec.route.size(), 3u);
  EXPECT_EQ(t, (Pos{4, 17, 0, 0}));
  // Near the river without a heading the search fails: the markers stay,
  // and method, aux and destination keep their values.
  rec.route = {marker(3, 3), marker(4, 4)};
  t = Pos{30, 16, 48, 48};
  EXPECT_FALSE(vr::set_destination(rm, rng, rec, Pos{4, 17, 72, 48}, t));
  EXPECT_EQ(rec.route, (std::vector<Waypoint>{marker(3, 3), marker(4, 4)}));
  EXPECT_EQ(rec.method, 7);
  EXPECT_EQ(rec.aux, 9u);
  EXPECT_EQ(rec.dest, (Pos{1, 2, 3, 4}));
  // With a heading from the street kind it finds a route behind the kept markers.
  rec.tile_kind = 3;
  rec.route = {marker(3, 3), drive(9, 17, 1, 0)};
  t = Pos{30, 16, 48, 48};
  EXPECT_TRUE(vr::set_destination(rm, rng, rec, Pos{4, 17, 72, 48}, t));
  ASSERT_GE(rec.route.size(), 2u);
  EXPECT_EQ(rec.route[0], marker(3, 3));
  EXPECT_EQ(rec.route[1].kind, 0);
  EXPECT_EQ(rec.method, 2);
  EXPECT_EQ(rec.dest, t);
}

TEST(DestMarks, MovesTheMarkBetweenStreetTiles) {
  struct Case {
    bool plan;
    std::int16_t ox, oy, nx, ny;
    std::uint32_t old_after, new_after;
  };
  // (0, 5) and (1, 5) are street tiles, marked 0xE0 and 0x80; (2, 2) is a
  // building; -1 is off the map (read as 0xE0 here).
  const Case cases[] = {
      {false, 0, 5, 1, 5, 0xA0, 0xC0},  {true, 0, 5, 1, 5, 0x80, 0xE0},   {false, 1, 5, 1, 5, 0xC0, 0xC0},
      {true, 0, 5, -1, 5, 0x80, 0xE0},  {false, -1, 5, 1, 5, 0xE0, 0xC0}, {false, 2, 2, 1, 5, 0xE0, 0xC0},
      {false, 0, 5, 2, 2, 0xA0, 0xE0},
  };
  for (const Case& c : cases) {
    auto m = road_fx::road_city();
    m.tile_mut(0, 5).tile->flags2c = 0xE0;
    m.tile_mut(1, 5).tile->flags2c = 0x80;
    m.tile_mut(2, 2).tile->flags2c = 0xE0;
    vr::dest_marks(m, c.ox, c.oy, c.nx, c.ny, c.plan);
    const auto flags = [&](std::int16_t x, std::int16_t y) {
      const auto* t = m.tile(x, y);
      return t ? t->flags2c : 0xE0u;
    };
    EXPECT_EQ(flags(c.ox, c.oy), c.old_after) << c.ox << "," << c.oy << " -> " << c.nx << "," << c.ny;
    EXPECT_EQ(flags(c.nx, c.ny), c.new_after) << c.ox << "," << c.oy << " -> " << c.nx << "," << c.ny;
    EXPECT_EQ(m.tile(2, 2)->flags2c, 0xE0u) << "a building keeps its bits";
  }
}

}  // namespace
