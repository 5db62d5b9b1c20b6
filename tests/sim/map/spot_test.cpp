#include "sim/map/spot.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sim/map/path/street_fx.hpp"
#include "sim/world/map.hpp"
#include "sim/core/rng.hpp"

namespace {

using sim::world::Pos;
using sim::combat::arrest_marker::Spot;

TEST(Pos, CarryRule) {
  struct Case {
    std::int8_t sx;
    std::int16_t x, want_x;
    std::int8_t want_sx;
  };
  const Case cases[] = {{96, 5, 6, 0}, {-1, 5, 4, 95}, {127, 5, 6, 31}, {-128, 5, 3, 64},
                        {95, 5, 5, 95}, {0, -3, -3, 0}, {-1, 0, -1, 95}};
  for (const Case& c : cases) {
    Pos p{c.x, 7, c.sx, c.sx};
    sim::map::spot::normalise(p);
    EXPECT_EQ(p, (Pos{c.want_x, static_cast<std::int16_t>(7 + c.want_x - c.x), c.want_sx, c.want_sx}))
        << int{c.sx};
  }
}

TEST(Pos, SavedFormFineCoordinatesAndText) {
  formats::save::objects::Pos saved;
  saved.x = -2;
  saved.y = 300;
  saved.sx = 200;
  saved.sy = 95;
  const Pos p = Pos::from_saved(saved);
  EXPECT_EQ(p, (Pos{-2, 300, -56, 95}));  // bit for bit, not normalised
  EXPECT_EQ(p.to_saved(), saved);
  const Pos q{3, 1, 50, 10};
  EXPECT_EQ(q.fine_x(), 338);
  EXPECT_EQ(q.fine_y(), 106);
  EXPECT_EQ(q.quarter(), 2);
  EXPECT_EQ((Pos{0, 0, 10, 60}).quarter(), 1);
  EXPECT_EQ(sim::world::fine_dx(q, Pos{1, 0, 0, 0}), -242);
  EXPECT_EQ(q.debug(), "Pos { x: 3, y: 1, sx: 50, sy: 10 }");
  EXPECT_EQ(Pos::none(), (Pos{-1, -1, 48, 48}));
}

TEST(NextSpot, SpiralOrder) {
  Spot spot;
  spot.count = 0;
  spot.along_x = 1;
  spot.pos = Pos{100, 100, 48, 48};
  const std::vector<std::pair<int, int>> want = {{1, 0}, {1, -1}, {0, -1}, {0, 0},  {1, 0},  {1, -1}, {0, -1},
                                                 {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}};
  std::vector<std::pair<int, int>> seen;
  std::int32_t k = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    sim::map::spot::spiral_step(spot, k);
    seen.emplace_back((spot.pos.fine_x() - 100 * 96 - 48) / 16, (spot.pos.fine_y() - 100 * 96 - 48) / 16);
  }
  EXPECT_EQ(seen, want);
  EXPECT_EQ(spot.count, 5);
}

// A map without pavement: the walker gives up inside a leg of more than
// 128 steps, without a draw, at its last stepped point.
TEST(NextSpot, GivesUpWithoutDrawing) {
  auto m = street_fx::draw({"....."});
  Spot spot;
  spot.along_x = 1;
  spot.pos = Pos{2, 2, 48, 48};
  sim::core::rng::GameRng rng{1};
  const Pos end = sim::map::spot::next_spot(spot, m, rng);
  EXPECT_EQ(rng.state, 1u);
  EXPECT_EQ(end, spot.pos);
  EXPECT_EQ(spot.count, 257);
  // Each pair of counts drifts one step toward -x and +y; counts 256 and
  // 257 take it back to -127 and -1 steps.
  EXPECT_EQ(spot.pos.fine_x(), 2 * 96 + 48 - 127 * 16);
  EXPECT_EQ(spot.pos.fine_y(), 2 * 96 + 48 - 16);
  EXPECT_EQ(spot.along_x, 1u);
}

TEST(NextSpot, FindsPavementJittersAndKeepsTheFoundPoint) {
  // Column 1 is a street; the walker starts inside the building at (0, 0).
  auto m = street_fx::draw({".S...", ".S...", ".S...", ".S...", ".S..."});
  Spot spot;
  spot.count = 0;
  spot.along_x = 1;
  spot.pos = Pos{0, 2, 90, 48};
  sim::core::rng::GameRng rng{7};
  const sim::core::rng::GameRng before = rng;
  const Pos got = sim::map::spot::next_spot(spot, m, rng);
  EXPECT_EQ(street_fx::draws_between(before, rng), 2);
  EXPECT_EQ(spot.pos, (Pos{1, 2, 10, 48}));  // the found point, unjittered
  sim::core::rng::GameRng check = before;
  const auto jx = static_cast<int>(check.next() & 7) - 4, jy = static_cast<int>(check.next() & 7) - 4;
  EXPECT_EQ(got, spot.pos.moved(jx, jy));
  EXPECT_EQ(spot.count, 0);
  EXPECT_EQ(spot.along_x, 0u);
}

TEST(NextSpot, JitterOntoABuildingReturnsTheFoundPoint) {
  // The found point lies at offset 0 of the street column; a jitter of -4
  // crosses onto the building to its west.
  auto m = street_fx::draw({".S...", ".S...", ".S...", ".S...", ".S..."});
  for (std::uint32_t seed = 0; seed < 64; ++seed) {
    Spot spot;
    spot.along_x = 1;
    spot.pos = Pos{0, 2, 80, 48};  // first step: sx 96, carried to (1, 0)
    sim::core::rng::GameRng rng{seed};
    sim::core::rng::GameRng check{seed};
    const Pos got = sim::map::spot::next_spot(spot, m, rng);
    ASSERT_EQ(spot.pos, (Pos{1, 2, 0, 48}));
    const auto jx = static_cast<int>(check.next() & 7) - 4;
    if (jx < 0) { EXPECT_EQ(got, spot.pos) << seed; }
    else EXPECT_EQ(got.x, 1) << seed;
  }
}

TEST(StreetOk, Rules) {
  auto m = street_fx::draw({"SRX.."}, "q 37 1 1 1 1\n");
  auto* big = m.tile_mut(4, 0).tile;
  big->kind = 0;
  big->street_kind = 55;
  big->flags28 = 1;
  m.kinds.entries.clear();
  EXPECT_TRUE(sim::map::spot::street_ok(m, 0, 0));
  EXPECT_FALSE(sim::map::spot::street_ok(m, 1, 0));  // vehicles only
  EXPECT_TRUE(sim::map::spot::street_ok(m, 2, 0));   // pavement is not asked
  EXPECT_FALSE(sim::map::spot::street_ok(m, 3, 0));
  EXPECT_FALSE(sim::map::spot::street_ok(m, 4, 0));  // street kind above 54
  EXPECT_FALSE(sim::map::spot::street_ok(m, -1, 0));
  EXPECT_FALSE(sim::map::spot::street_ok(m, 0, 5));
}

}  // namespace
