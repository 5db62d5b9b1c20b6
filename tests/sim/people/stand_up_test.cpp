/*
 * Checks that a person in a lying action gets up once, with a pause of drawn length. For each
 * action, `begin` must agree with `needs`, put a STAND goal before the walk and note the mode in
 * the flags, and `finish` then marks him as done.
 */
#include "sim/people/stand_up.hpp"

#include <gtest/gtest.h>

#include "sim/support/recording_ctx.hpp"
#include "sim/world/person.hpp"

namespace {


TEST(StandUp, ModesAndPauses) {
  struct Case {
    std::uint8_t lying;
    std::uint32_t mode;  // 0: no stand-up
    std::uint8_t action;
    std::uint32_t base, mask;
  };
  // The lying action picks the mode, and the mode the action and pause. With 6 frames, mode 1
  // pauses for 38 to 69 and mode 2 for 70 to 133.
  const Case cases[] = {{17, 1, 20, 32, 31}, {20, 1, 20, 32, 31}, {21, 1, 20, 32, 31}, {18, 2, 19, 64, 63},
                        {19, 2, 19, 64, 63}, {22, 2, 19, 64, 63}, {23, 2, 19, 64, 63}, {28, 2, 19, 64, 63},
                        {24, 0, 0, 0, 0},    {2, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    sim::world::Person p;
    p.action = c.lying;
    p.look = 0;
    tick_fx::RecordingCtx ctx;
    ctx.frames = 6;
    sim::world::goals::GoalList goals{sim::world::goals::Goal::make(sim::world::goals::kind::WALK)};
    const auto before = ctx.gen;
    EXPECT_EQ(sim::people::stand_up::needs(p), c.mode != 0) << int(c.lying);
    const auto action = sim::people::stand_up::begin(p, goals, ctx);
    if (c.mode == 0) {
      EXPECT_FALSE(action) << int(c.lying);
      EXPECT_EQ(goals.size(), 1u);
      // A refused stand-up must not use a draw either.
      EXPECT_EQ(ctx.gen, before);
      continue;
    }
    ASSERT_EQ(action, c.action) << int(c.lying);
    // One draw, after the two look-ups.
    auto r = before;
    const std::uint32_t d = r.next();
    EXPECT_EQ(ctx.gen, r);
    ASSERT_EQ(goals.size(), 2u);
    EXPECT_EQ(goals.front().kind(), sim::world::goals::kind::STAND);
    EXPECT_EQ(goals.front().u16(8), (d & c.mask) + c.base + 6);
    EXPECT_EQ(p.anim, c.action);
    EXPECT_EQ(p.flags64 >> sim::people::stand_up::MODE_SHIFT & 3, c.mode);
    sim::people::stand_up::finish(p, *action, ctx);
    // With all mode bits set he counts as done, so both calls below refuse.
    EXPECT_EQ(p.flags64 & sim::people::stand_up::MODE_BITS, sim::people::stand_up::MODE_BITS);
    // Done: never a second pause.
    EXPECT_FALSE(sim::people::stand_up::needs(p));
    EXPECT_FALSE(sim::people::stand_up::begin(p, goals, ctx));
    EXPECT_EQ(goals.size(), 2u);
  }
}

}  // namespace
