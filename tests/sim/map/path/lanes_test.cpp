#include "sim/map/path/lanes.hpp"

#include <gtest/gtest.h>

#include "sim/core/rng.hpp"
#include "street_city.hpp"
#include "street_fx.hpp"

namespace {

using sim::world::Pos;

TEST(LaneSpot, StopOffsetsOfTheLane) {
  auto m = street_fx::street_city();
  struct Case {
    Pos at;
    Pos want;
  };
  // Street kinds 0 (x = 9), 1 (x = 10), 2 (y = 9), 3 (y = 10).
  for (const Case& c : {Case{{9, 7, 0, 0}, {9, 7, 72, 24}}, Case{{10, 7, 0, 0}, {10, 7, 24, 72}},
                        Case{{7, 9, 0, 0}, {7, 9, 72, 72}}, Case{{7, 10, 0, 0}, {7, 10, 24, 24}}}) {
    sim::core::rng::GameRng rng{8};
    Pos p = c.at;
    sim::map::path::lane_spot(m, rng, p);
    EXPECT_EQ(p, c.want);
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{8}, rng), 2);
  }
  // Off the map or on a house: the drawn offsets stay.
  for (Pos at : {Pos{-1, 3, 0, 0}, Pos{7, 7, 0, 0}}) {
    sim::core::rng::GameRng rng{8}, check{8};
    Pos p = at;
    sim::map::path::lane_spot(m, rng, p);
    const std::int8_t sx = (check.next() & 1) ? 72 : 24, sy = (check.next() & 1) ? 72 : 24;
    EXPECT_EQ(p, (Pos{at.x, at.y, sx, sy}));
  }
}

TEST(LaneSpot, CrossingsTakeANeighbouringLane) {
  auto m = street_fx::street_city();
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    sim::core::rng::GameRng rng{seed};
    Pos p{10, 10, 0, 0};  // a crossing well inside the margin
    sim::map::path::lane_spot(m, rng, p);
    EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{seed}, rng), 4);
    EXPECT_EQ(std::abs(p.x - 10) + std::abs(p.y - 10), 1);
    auto lane = sim::map::path::lane_of(m.tile(p.x, p.y)->street_kind);
    ASSERT_TRUE(lane);
    EXPECT_EQ(p.sx, lane->sx);
    EXPECT_EQ(p.sy, lane->sy);
  }
  // Near the map edge no neighbour qualifies: the crossing keeps its place
  // and takes the stop offsets of the last neighbour examined.
  sim::core::rng::GameRng rng{3};
  Pos corner{0, 0, 0, 0};
  sim::map::path::lane_spot(m, rng, corner);
  EXPECT_EQ(corner.x, 0);
  EXPECT_EQ(corner.y, 0);
}

TEST(FindStopSpiral, DirectionsMarginAndGivingUp) {
  auto m = street_fx::street_city();
  const sim::world::map::Tile* house = m.tile(7, 7);
  // Direction 0 steps up first: (7, 11), then right, down 2, left 2, up 3
  // to the lane tile (6, 10).
  sim::core::rng::GameRng rng{1};
  auto up = sim::map::path::find_stop_spiral(m, rng, 0, 8, house, Pos{7, 12, 48, 48});
  ASSERT_TRUE(up);
  EXPECT_EQ(rng.state, 1u);
  EXPECT_EQ(*up, (Pos{6, 10, 24, 24}));  // street kind 3 with its stop offsets
  // Direction count / 4 steps right first; the spiral meets the lane x = 9
  // (kind 0) on its fifth leg.
  auto right = sim::map::path::find_stop_spiral(m, rng, 2, 8, house, Pos{7, 12, 48, 48});
  ASSERT_TRUE(right);
  EXPECT_EQ(*right, (Pos{9, 11, 72, 24}));
  // Any other direction off a lane: two draws choose the first step.
  auto drawn = sim::map::path::find_stop_spiral(m, rng, 1, 8, house, Pos{7, 12, 48, 48});
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{1}, rng), 2);
  ASSERT_TRUE(drawn);
  // A start one block from the edge never stops in the outer ring of tiles.
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    sim::core::rng::GameRng r{seed};
    auto p = sim::map::path::find_stop_spiral(m, r, 3, 8, nullptr, Pos{5, 5, 0, 0});
    ASSERT_TRUE(p);
    EXPECT_GE(p->x, 5);
    EXPECT_GE(p->y, 5);
  }
  // No lane anywhere: none after 10000 steps.
  auto empty = street_fx::draw({"....."});
  EXPECT_FALSE(sim::map::path::find_stop_spiral(empty, rng, 0, 8, nullptr, Pos{2, 2, 0, 0}));
  // A lane tile with a vehicle mark (flags2c bit 7) or a marked partner is passed over.
  auto marked = street_fx::street_city();
  marked.tile_mut(9, 11).tile->flags2c = 0x80;
  auto next = sim::map::path::find_stop_spiral(marked, rng, 2, 8, house, Pos{7, 12, 48, 48});
  ASSERT_TRUE(next);
  EXPECT_NE(*next, (Pos{9, 11, 72, 24}));
  marked.tile_mut(9, 11).tile->flags2c = 0x10;  // bit 4 too
  EXPECT_NE(*sim::map::path::find_stop_spiral(marked, rng, 2, 8, house, Pos{7, 12, 48, 48}), (Pos{9, 11, 72, 24}));
  marked.tile_mut(9, 11).tile->flags2c = 0;
  marked.tile_mut(10, 11).tile->flags2c = 0x20;  // the partner lane's marks count from bit 5
  EXPECT_NE(*sim::map::path::find_stop_spiral(marked, rng, 2, 8, house, Pos{7, 12, 48, 48}), (Pos{9, 11, 72, 24}));
  marked.tile_mut(10, 11).tile->flags2c = 0x10;
  EXPECT_EQ(*sim::map::path::find_stop_spiral(marked, rng, 2, 8, house, Pos{7, 12, 48, 48}), (Pos{9, 11, 72, 24}));
}

TEST(FindStopSpiral, AHeadingOffTheAxesStartsAlongTheLane) {
  // On a lane, a vehicle facing a diagonal steps first the way the lane
  // runs (right-hand traffic: 0 south, 1 north, 2 west, 3 east), without a
  // draw; the first tile stepped is a free lane tile with a free partner.
  auto m = street_fx::street_city();
  struct Case {
    Pos at;
    Pos want;
  };
  for (const Case& c : {Case{{9, 7, 48, 48}, {9, 8, 72, 24}}, Case{{10, 7, 48, 48}, {10, 6, 24, 72}},
                        Case{{7, 9, 48, 48}, {6, 9, 72, 72}}, Case{{7, 10, 48, 48}, {8, 10, 24, 24}}}) {
    sim::core::rng::GameRng rng{5};
    const auto stop = sim::map::path::find_stop_spiral(m, rng, 1, 8, m.tile(c.at.x, c.at.y), c.at);
    ASSERT_TRUE(stop);
    EXPECT_EQ(*stop, c.want) << c.at.debug();
    EXPECT_EQ(rng.state, 5u);
  }
}

TEST(RandomVehicleDestination, TriesAndDraws) {
  auto m = street_fx::street_city();
  sim::core::rng::GameRng rng{4};
  EXPECT_FALSE(sim::map::path::random_vehicle_destination(m, rng, std::nullopt, 0));
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{4}, rng), 1);
  auto no_doors = m;
  no_doors.doors.clear();
  sim::core::rng::GameRng quiet{4};
  EXPECT_FALSE(sim::map::path::random_vehicle_destination(no_doors, quiet, std::nullopt, 50));
  EXPECT_EQ(quiet.state, 4u);
  // A 3 by 3 block checkerboard of houses and roads with pavement: every
  // house opens onto a road (two door draws), every road fails at once.
  // Land values of 5 never beat a threshold, so the first candidate is
  // remembered and returned at try 100.
  std::vector<std::string> rows(15);
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x) rows[y] += (x + y) % 2 ? 'B' : 'R';
  auto board = street_fx::draw(std::vector<std::string_view>(rows.begin(), rows.end()));
  for (auto& b : board.blocks) b.land_value = 5;
  sim::core::rng::GameRng slow{9}, check{9};
  auto got = sim::map::path::random_vehicle_destination(board, slow, std::nullopt, 5000);
  ASSERT_TRUE(got);
  check.next();
  std::optional<Pos> latest;
  for (int t = 0; t < 100; ++t) {
    const int col = 5 + static_cast<int>(check.next() % 5), row = 5 + static_cast<int>(check.next() % 5);
    if ((col + row) % 2 == 0) continue;  // a road
    check.next();
    check.next();
    latest = Pos::centre(col, row);  // each candidate replaces the one before
  }
  EXPECT_EQ(slow, check);
  EXPECT_EQ(got, latest);
  // Near a tile: candidates within 9 tiles are drawn again.
  for (std::uint32_t seed = 0; seed < 10; ++seed) {
    sim::core::rng::GameRng r{seed};
    auto p = sim::map::path::random_vehicle_destination(m, r, sim::map::path::Xy{20, 8}, 300);
    ASSERT_TRUE(p);
    EXPECT_TRUE(std::abs(p->x - 20) > 9 || std::abs(p->y - 8) > 9);
  }
}

}  // namespace
