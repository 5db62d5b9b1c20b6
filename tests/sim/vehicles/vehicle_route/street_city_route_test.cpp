// The route search on the synthetic street city, against an independent
// breadth-first search over the tiles vehicles can use.
#include <gtest/gtest.h>

#include <random>

#include "route_walk.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"
#include "sim/vehicles/vehicle_route/road_map.hpp"
#include "sim/vehicles/vehicle_route/route.hpp"
#include "synth/street_city.hpp"

namespace {

namespace vr = sim::vehicles::vehicle_route;
using sim::world::Pos;
using sim::world::Waypoint;

// Every route found between random lanes is a chain of straight runs over
// usable tiles, and where no path joins two lanes the search does not
// report one: on a city whose avenues bridge the river, and on one too
// narrow for an avenue, whose river nothing crosses.
TEST(StreetCityRoutes, RoutesAreStraightRunsOverUsableTiles) {
  struct City {
    std::uint32_t width, height;
    bool bridged;
  };
  for (const City c : {City{12, 10, true}, City{3, 8, false}}) {
    SCOPED_TRACE(c.width);
    synth::StreetSpec spec;
    spec.save.width = c.width;
    spec.save.height = c.height;
    auto save = synth::make_street_save(spec);
    ASSERT_TRUE(save) << save.error().display();
    const sim::world::map::Map m = sim::world::map::Map::from_game(save->game);
    const vr::RoadMap rm = vr::RoadMap::make(m, save->game);
    // The lanes and the way each runs.
    struct Lane {
      Pos at;
      std::int8_t dx, dy;
    };
    std::vector<Lane> lanes;
    for (std::int32_t y = 0; y < m.height * 5; ++y)
      for (std::int32_t x = 0; x < m.width * 5; ++x) {
        if (!route_walk::usable(m, x, y)) continue;
        const Pos at = Pos::at(x, y, 48, 48);
        switch (m.tile(x, y)->street_kind) {
          case synth::SOUTH: case synth::AVENUE_SOUTH: lanes.push_back({at, 0, 1}); break;
          case synth::NORTH: case synth::AVENUE_NORTH: lanes.push_back({at, 0, -1}); break;
          case synth::WEST: lanes.push_back({at, -1, 0}); break;
          case synth::EAST: lanes.push_back({at, 1, 0}); break;
          default: break;
        }
      }
    ASSERT_FALSE(lanes.empty());
    std::mt19937 pick(7);
    sim::core::rng::GameRng rng{23};
    int ok = 0, apart = 0, bridges = 0;
    const int pairs = 300;
    for (int n = 0; n < pairs; ++n) {
      const Lane& a = lanes[pick() % lanes.size()];
      const Pos want = lanes[pick() % lanes.size()].at;
      Pos b = want;
      std::vector<Waypoint> route;
      const auto r = vr::route_shaped(rm, rng, route, a.at, b, 0, a.dx, a.dy);
      if (!route_walk::connected(m, a.at, want)) {
        ++apart;
        EXPECT_FALSE(r.ok) << a.at.debug() << " " << want.debug();
      }
      if (!r.ok) continue;
      ++ok;
      bridges += r.method == 3;
      EXPECT_TRUE(route_walk::straight_runs(m, a.at, route))
          << a.at.debug() << " " << want.debug() << " method " << r.method;
    }
    if (c.bridged) {
      EXPECT_EQ(apart, 0);
      EXPECT_GT(bridges, pairs / 4);  // across the river over an avenue
    } else {
      EXPECT_GT(apart, pairs / 4);
    }
    // Most joined pairs get their route.
    EXPECT_GT(ok * 4, (pairs - apart) * 3) << apart << " apart";
  }
}

}  // namespace
