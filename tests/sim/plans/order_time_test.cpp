/*
 * Checks how long an order takes, on foot or by car, and the cache that keeps the times of area
 * tours. A plan with a target costs a base time by kind plus travel, while a plan with an area is
 * walked cell by cell. Tour times are kept under the identity of the area's bytes together with a
 * key of start block, grid sizes, base, kind and travel mode. A self-check switch makes a kept
 * time be walked again and compared.
 */
#include "sim/plans/order_time.hpp"

#include <gtest/gtest.h>

#include "sim/core/divergence.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/plans_fx.hpp"
#include "support/scoped.hpp"

namespace {

using namespace sim::plans;
using formats::save::objects::GridBytes;

using Fx = plans_fx::Checking;

Plan plan(std::uint8_t kind, Pos target = Pos::none()) { return Plan::make(kind, target); }

// Whether the cache holds the plan's tour from the block, on foot.
bool kept(const Plan& p, std::int32_t bx, std::int32_t by, std::int32_t base) {
  // This must match the key order_time builds field for field, because a difference in any of them
  // reads as not kept.
  return area_times()
      .get(p.area.data, AreaKey{bx, by, 40, 32, static_cast<std::int32_t>(p.area.w), static_cast<std::int32_t>(p.area.h),
                                base, p.kind, 0})
      .has_value();
}

TEST(OrderTime, WalksAndDrives) {
  Fx fx;
  const Pos start = Pos::centre(0, 0);
  Plan go = plan(0, Pos::centre(100, 0));
  // Kind 0 answers the full week of 12000 whenever the way fits: 100 tiles at 48 need just 4800.
  // At 251 tiles the way takes 12048 and the answer is -1; at 24 a tile it takes 6024 and fits
  // again.
  EXPECT_EQ(order_time(go, start, 0, fx.env()), 12000);
  go.target = Pos::centre(251, 0);
  EXPECT_EQ(order_time(go, start, 0, fx.env()), -1);
  go.flags = 0x10;  // faster on foot: 24 a tile
  EXPECT_EQ(order_time(go, start, 0, fx.env()), 12000);

  Plan bomb = plan(25, Pos::centre(7, 8));
  EXPECT_EQ(order_time(bomb, Pos::centre(10, 10), 1, fx.env()), 2500 + 80);
  Plan beyond = plan(31, Pos::centre(1, 0));  // no row in the table: base 0
  EXPECT_EQ(order_time(beyond, start, 0, fx.env()), 48);
  Plan plain = plan(5);
  // With no target there is no travel to add, so the base time stands alone.
  EXPECT_EQ(order_time(plain, start, 0, fx.env()), 500);

  Plan bribe = plan(17, Pos::centre(1, 1));
  bribe.head_spot = Pos::at(4, 0, 10, 20);
  EXPECT_EQ(order_time(bribe, start, 0, fx.env()), 1700 + 4 * 48);
  // order_time writes to the plan: a bribe's target becomes its head spot. The recruit plan below
  // is timed to its head spot too, 2 tiles at 48, but keeps its target.
  EXPECT_EQ(bribe.target, Pos::at(4, 0, 10, 20));
  Plan recruit = plan(15, Pos::centre(1, 1));
  recruit.head_spot = Pos::centre(0, 2);
  EXPECT_EQ(order_time(recruit, start, 0, fx.env()), 1500 + 96);
  EXPECT_EQ(recruit.target, Pos::centre(1, 1));
}

TEST(OrderTime, AreaAndBlockTours) {
  Fx fx;
  Plan collect = plan(7);
  collect.area = galloc(40, 32);
  EXPECT_EQ(order_time(collect, Pos::centre(2, 2), 0, fx.env()), 0);
  // An empty area is kept as well, with time 0. The start tile (2, 2) belongs to block (0, 0),
  // which is what the key holds.
  EXPECT_TRUE(kept(collect, 0, 0, 700));
  sim::world::gset(collect.area, 0, 0);
  EXPECT_EQ(order_time(collect, Pos::centre(2, 2), 0, fx.env()), 700 + 400);
  sim::world::gset(collect.area, 2, 0);
  // Blocks (0, 0) and (2, 0) are 10 tiles apart, at 48 a tile on foot and 24 by car.
  EXPECT_EQ(order_time(collect, Pos::centre(2, 2), 0, fx.env()), 2 * 1100 + 480);  // two blocks on foot
  EXPECT_EQ(order_time(collect, Pos::centre(2, 2), 1, fx.env()), 2 * 1100 + 240);  // by car

  Plan explore = plan(12);
  explore.area = galloc(40, 32);
  sim::world::gset(explore.area, 1, 1);
  // Block (1, 1) holds nine houses.
  EXPECT_EQ(order_time(explore, Pos::centre(7, 7), 0, fx.env()), 9 * (1200 + 200) + 200);

  Plan extort = plan(18);
  extort.area = galloc(200, 160);
  for (auto [x, y] : {Cell{10, 0}, Cell{11, 1}, Cell{14, 4}}) sim::world::gset(extort.area, x, y);
  // The three tiles share block (2, 0), so the 10 tiles of travel are paid once, the work per
  // tile, and the closing 200 once.
  EXPECT_EQ(order_time(extort, Pos::centre(0, 0), 0, fx.env()), 480 + 3 * (1800 + 260) + 200);
  Plan recruit = plan(15);
  // Both plans now share the same bytes, and the kind and base in the key keep their times apart.
  recruit.area = extort.area;
  EXPECT_EQ(order_time(recruit, Pos::centre(0, 0), 0, fx.env()), 480 + 3 * (1500 + 240) + 200);
}

TEST(OrderTime, ToursAreKeptByTheIdentityOfTheAreaBytes) {
  Fx fx;
  Plan collect = plan(7);
  collect.area = galloc(40, 32);
  sim::world::gset(collect.area, 3, 3);
  EXPECT_FALSE(kept(collect, 0, 0, 700));
  const std::int32_t t = order_time(collect, Pos::centre(0, 0), 0, fx.env());
  EXPECT_TRUE(kept(collect, 0, 0, 700));
  EXPECT_EQ(order_time(collect, Pos::centre(0, 0), 0, fx.env()), t);
  // Another start block is another key.
  EXPECT_FALSE(kept(collect, 1, 0, 700));
  order_time(collect, Pos::centre(5, 0), 0, fx.env());
  EXPECT_TRUE(kept(collect, 1, 0, 700));
  // A change copies the bytes first, so the plan walks again.
  Plan copy = collect;
  sim::world::gset(copy.area, 4, 4);
  EXPECT_FALSE(kept(copy, 0, 0, 700));
  EXPECT_NE(order_time(copy, Pos::centre(0, 0), 0, fx.env()), t);
  EXPECT_TRUE(kept(copy, 0, 0, 700));
  {
    sim::core::EnvCell::Force on(AREA_VERIFY, true);
    // The kept time agrees with a new walk, so the self-check lets it through.
    EXPECT_EQ(order_time(collect, Pos::centre(0, 0), 0, fx.env()), t);
  }
}

// A tour kept under the plan's key with another time than its walk gives:
// the self-check walks it again and stops.
TEST(OrderTimeDeathTest, TheSelfCheckStopsOnAKeptTimeTheWalkDoesNotGive) {
  Fx fx;
  Plan collect = plan(7);
  collect.area = galloc(40, 32);
  sim::world::gset(collect.area, 3, 3);
  const std::int32_t t = order_time(collect, Pos::centre(0, 0), 0, fx.env());
  // Replaces the time under the very key the call above used, so that the next lookup finds a
  // wrong one.
  area_times().put(collect.area.data, AreaKey{0, 0, 40, 32, 40, 32, 700, 7, 0}, t + 1);
  {
    sim::core::EnvCell::Force off(AREA_VERIFY, false);
    ASSERT_EQ(order_time(collect, Pos::centre(0, 0), 0, fx.env()), t + 1);  // the kept time is what it answers
  }
  sim::core::EnvCell::Force on(AREA_VERIFY, true);
  // The call runs in a child process, so the stop does not end the test run.
  EXPECT_DEATH((void)order_time(collect, Pos::centre(0, 0), 0, fx.env()),
               "QZ_AREA_VERIFY: kept order time differs");
}

TEST(OrderTime, TheCacheDropsItsOldestHalfWhenFull) {
  AreaTimes cache;
  // Holds each buffer until the lookups, since entries are matched by buffer. Contents can repeat:
  // 256 cast to a byte is 0, the same as the first.
  std::vector<GridBytes> bytes(257, GridBytes(std::vector<std::uint8_t>{1}));
  for (std::size_t k = 0; k < 257; ++k) {
    bytes[k] = GridBytes(std::vector<std::uint8_t>{static_cast<std::uint8_t>(k)});
    cache.put(bytes[k], AreaKey{static_cast<std::int32_t>(k)}, static_cast<std::int32_t>(k));
  }
  // The 257th entry finds 256 kept, so the oldest 128 (0 to 127) go and 128 + 1 remain.
  EXPECT_EQ(cache.size(), 129u);
  EXPECT_EQ(cache.get(bytes[127], AreaKey{127}), std::nullopt);
  EXPECT_EQ(cache.get(bytes[128], AreaKey{128}), 128);
  EXPECT_EQ(cache.get(bytes[256], AreaKey{256}), 256);
  // Equal contents in another buffer are another area.
  EXPECT_EQ(cache.get(GridBytes(std::vector<std::uint8_t>{200}), AreaKey{200}), std::nullopt);
}

TEST(OrderTime, VerifySwitchReadsZeroAndEmptyAsOff) {
  for (const char* value : {"0", ""}) {
    test_support::ScopedEnv env("QZ_AREA_VERIFY", std::string(value));
    // Drops the value read earlier, so that on() reads the variable set just above.
    auto forget = sim::core::EnvCell::Force::unread(AREA_VERIFY);
    EXPECT_FALSE(AREA_VERIFY.on()) << value;
  }
  test_support::ScopedEnv env("QZ_AREA_VERIFY", std::string("yes"));
  auto forget = sim::core::EnvCell::Force::unread(AREA_VERIFY);
  EXPECT_TRUE(AREA_VERIFY.on());
}

TEST(OrderTime, ToursStopWhenTheRingSearchFindsNothingWhileCellsRemain) {
  Fx fx;
  // A block grid larger than the 40 by 32 window: a cell no ring reaches.
  Plan collect = plan(7);
  collect.area = galloc(60, 40);
  sim::world::gset(collect.area, 0, 0);
  sim::world::gset(collect.area, 59, 39);
  const auto notes = sim::core::divergence::count(NOTE_AREA_TOUR);
  // The time covers the one block that was found; the cell at (59, 39) adds a note and no time.
  EXPECT_EQ(order_time(collect, Pos::centre(0, 0), 0, fx.env()), 1100);
  EXPECT_EQ(sim::core::divergence::count(NOTE_AREA_TOUR), notes + 1);
  // Bytes beyond the grid's cells count as cells but are never found.
  Plan spare = plan(12);
  spare.area = BitGrid{2, 2, GridBytes(std::vector<std::uint8_t>{0x80, 0xFF})};
  // This comes to 12800, more than a week: a tour's time is returned as it is, without the -1 a
  // long walk gets.
  EXPECT_EQ(order_time(spare, Pos::centre(0, 0), 0, fx.env()), 9 * 1400 + 200);
  EXPECT_EQ(sim::core::divergence::count(NOTE_AREA_TOUR), notes + 2);
}

}  // namespace
