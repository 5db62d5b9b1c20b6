/*
 * Checks how far a walker steps and where a step ends. Positions are a tile pair followed by an
 * offset pair, with 96 units to a tile. The step length comes from a generator, so its tests also
 * count the draws.
 */
#include "sim/map/behaviour/walk.hpp"

#include <gtest/gtest.h>

#include <set>

#include "sim/map/path/street_fx.hpp"
#include "sim/core/rng.hpp"

namespace {

using sim::world::Pos;
using sim::map::behaviour::walk_move;

TEST(WalkMove, Cases) {
  struct Case {
    Pos pos, target;
    std::int8_t dx, dy;
    std::uint32_t step;
    Pos want;
  };
  // Each axis moves by step times its direction, carries over tile borders and stops at the
  // target. In the third case 90 + 10 = 100 becomes tile 4, offset 4; in the sixth 10 - 200 = -190
  // gains two tiles of 96 and ends at tile 1, offset 2.
  const Case cases[] = {
      {{3, 3, 40, 48}, {3, 3, 50, 48}, 1, 0, 16, {3, 3, 50, 48}},   // lands on a target 10 units ahead
      {{3, 3, 40, 48}, {3, 3, 80, 48}, 1, 0, 16, {3, 3, 56, 48}},   // short of it
      {{3, 3, 90, 48}, {9, 3, 0, 48}, 1, 0, 10, {4, 3, 4, 48}},     // carried into the next tile
      {{3, 3, 40, 48}, {7, 3, 12, 48}, 0, 0, 16, {7, 3, 12, 48}},   // d = 0 jumps to the target
      {{3, 3, 40, 48}, {1, 3, 40, 48}, 1, 0, 16, {1, 3, 40, 48}},   // moving away lands on it too
      {{3, 3, 10, 48}, {0, 3, 0, 48}, -1, 0, 200, {1, 3, 2, 48}},  // a long step crosses two tiles
      {{3, 3, 10, 48}, {3, 3, 10, 20}, 0, -1, 40, {3, 3, 10, 20}},  // y reaches its target
      {{3, 3, 48, 48}, {3, 3, 48, 48}, 0, 0, 5, {3, 3, 48, 48}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(walk_move(c.pos, c.target, c.dx, c.dy, c.step), c.want) << c.pos.debug() << " -> " << c.target.debug();
}

TEST(WalkStep, OneDrawAndSometimesASecond) {
  std::set<std::int32_t> rare;
  int seconds = 0;
  for (std::uint32_t seed = 0; seed < 4096; ++seed) {
    sim::core::rng::GameRng rng{seed * 7919u};
    sim::core::rng::GameRng check = rng;
    const std::int32_t n = sim::map::behaviour::walk_step(2, 3, rng);
    const int draws = street_fx::draws_between(check, rng, 3);
    // The copy taken before the call replays the first draw. Only when its low five bits are 0,
    // about 128 times in 4096, does a second draw vary the product 6 by at most one.
    if ((check.next() & 31) != 0) {
      EXPECT_EQ(n, 6);
      EXPECT_EQ(draws, 1);
    } else {
      ++seconds;
      EXPECT_EQ(draws, 2);
      rare.insert(n);
    }
  }
  EXPECT_GT(seconds, 64);
  EXPECT_EQ(rare, (std::set<std::int32_t>{5, 6, 7}));
  sim::core::rng::GameRng rng{1};
  // The product is -600, so the bound holds whether or not the rare change of one occurs.
  EXPECT_EQ(sim::map::behaviour::walk_step(-3, 200, rng) <= -599, true);
}

TEST(WalkStep, DrawSites) {
  sim::core::rng::GameRng rng{0};
  auto sites = street_fx::draw_sites([&] { sim::map::behaviour::walk_step(1, 1, rng); });
  EXPECT_EQ(sites, (std::vector<std::string>{"sim/map/behaviour/walk.cpp"}));
}

}  // namespace
