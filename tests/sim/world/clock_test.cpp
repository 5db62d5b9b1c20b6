#include "sim/world/clock.hpp"

#include <gtest/gtest.h>

#include "sim/world/world_fx.hpp"

namespace {

using sim::core::rng::GameRng;
using sim::world::Clock;

TEST(TickClock, DrawsOnceEvery256Ticks) {
  Clock c;
  GameRng g{17};
  GameRng ref{17};
  for (int t = 0; t < 600; ++t) {
    auto [status, counter] = c.begin(g);
    EXPECT_EQ(status, t % 2);
    EXPECT_EQ(counter, t % 256);
    if (t % 256 == 0) {
      EXPECT_EQ(c.last_draw, ref.next());
    }
    c.finish();
  }
  EXPECT_EQ(c.draws, 3u);
  EXPECT_EQ(g, ref);
  EXPECT_EQ(c.clock, 600u * 30u);
}

TEST(TickClock, SpeedAndWeekEnd) {
  // Speed 3: 90 units a tick. The week ends on the tick that starts at the
  // start plus 719940 (tick 8,001), which still runs and advances the clock.
  Clock c;
  c.speed = 3;
  GameRng g{1};
  int ticks = 0;
  while (!c.week_over) {
    ASSERT_NE(c.begin(g).first, Clock::STOPPED);
    c.finish();
    ++ticks;
  }
  EXPECT_EQ(ticks, 8001);
  EXPECT_EQ(c.clock, 8001u * 90u);
  EXPECT_EQ(c.begin(g).first, Clock::STOPPED);
  // At speed 1 the week is over after 23,999 ticks.
  Clock one;
  int n = 0;
  while (!one.week_over) {
    one.begin(g);
    one.finish();
    ++n;
  }
  EXPECT_EQ(n, 23999);
  one.start_week(0);
  EXPECT_FALSE(one.week_over);
  EXPECT_EQ(one.start, one.clock);
  EXPECT_EQ(one.speed, 1);
}

TEST(TickClock, AClockNearTheTopStillEndsItsWeek) {
  struct Case {
    std::uint32_t start, clock;
    bool over;
    std::uint32_t length = sim::world::WEEK_LENGTH;
  };
  // A length under the margin must not wrap into a week that never ends.
  for (auto c : {Case{0xFFFFFFF0u, 0xFFFFFFF0u + 719940u, true}, Case{100, 100, false}, Case{100, 100 + 719939, false},
                 Case{100, 100 + 719940, true}, Case{5000, 10, true}, Case{100, 130, true, 59}, Case{100, 130, true, 0},
                 Case{100, 100, false, 0}, Case{100, 130, true, 60}, Case{100, 130, false, 91}}) {
    Clock k;
    k.start = c.start;
    k.clock = c.clock;
    k.length = c.length;
    EXPECT_EQ(k.week_done(), c.over) << c.start << " " << c.clock;
  }
}

}  // namespace
