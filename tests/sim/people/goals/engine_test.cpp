#include "sim/people/goals/engine.hpp"

#include <gtest/gtest.h>

#include "sim/support/recording_ctx.hpp"
#include "sim/world/person.hpp"

namespace {

using namespace sim::people::goals;
using namespace sim::world::goals;
using tick_fx::draws;
using tick_fx::person_at;
using tick_fx::pos;
using tick_fx::RecordingCtx;

// The state of a generator of that seed after n draws.
std::uint32_t draws_state(std::uint32_t seed, int n) {
  sim::core::rng::GameRng g{seed};
  for (int i = 0; i < n; ++i) g.next();
  return g.state;
}

TEST(Engine, FaceDirsFor8And16Directions) {
  EXPECT_EQ(face_dirs(8, pos(3, 3), pos(3, 3)), (std::pair<std::uint8_t, std::uint8_t>{0, 4}));
  // Each of the eight directions of the walk table.
  for (std::uint8_t k = 0; k < 8; ++k) {
    auto [dx, dy] = walk_dirs::D()[k];
    auto [f, r] = face_dirs(8, pos(10, 10), pos(static_cast<std::int16_t>(10 + 3 * dx), static_cast<std::int16_t>(10 + 3 * dy)));
    EXPECT_EQ(f, k);
    EXPECT_EQ(r, (k + 4) % 8) << int(k);
    // With 16 directions the same way is direction 2k.
    auto [f16, r16] = face_dirs(16, pos(10, 10), pos(static_cast<std::int16_t>(10 + 3 * dx), static_cast<std::int16_t>(10 + 3 * dy)));
    EXPECT_EQ(f16, 2 * k);
    EXPECT_EQ(r16, (2 * k) ^ 8);
  }
  // A shallow line counts as straight for 8 directions, not for 16.
  EXPECT_EQ(face_dirs(8, pos(0, 0, 0, 0), pos(0, 0, 90, 40)).first, 5);
  EXPECT_EQ(face_dirs(16, pos(0, 0, 0, 0), pos(0, 0, 90, 40)).first, 11);
}

TEST(Engine, TurnStepMovesOneDirection) {
  auto p = person_at(pos(5, 5));
  p.heading = 0;
  EXPECT_FALSE(turn_step(p, 8, pos(6, 4)));  // wanted 4
  EXPECT_EQ(p.heading, 1);
  EXPECT_EQ(p.back_heading, 5);
  p.heading = 4;
  EXPECT_FALSE(turn_step(p, 8, pos(4, 6)));  // wanted 0
  EXPECT_EQ(p.heading, 3);
  p.heading = 0;
  EXPECT_TRUE(turn_step(p, 8, pos(4, 6)));
  p.heading = 15;
  EXPECT_FALSE(turn_step(p, 16, pos(4, 6)));  // wanted 0: 15 - 0 > 8, one step up wraps
  EXPECT_EQ(p.heading, 0);
  EXPECT_EQ(p.back_heading, 8);
}

TEST(Engine, AnglesAndStepVectors) {
  auto s = tick_fx::trig().sine_256();
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(5, 9)), 128);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(5, 1)), 0);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(8, 5)), 64);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(2, 5)), 192);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(3, 3)), 224);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(7, 3)), 32);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(7, 7)), 96);
  EXPECT_EQ(angle_to(s, pos(5, 5), pos(3, 7)), 160);
  // Two cells right and one up: between 32 and 64.
  std::uint8_t a = angle_to(s, pos(5, 5), pos(7, 4));
  EXPECT_GT(a, 32);
  EXPECT_LT(a, 64);
  EXPECT_EQ(vec_x(s, 64), 4);
  EXPECT_EQ(vec_y(s, 64), 0);
  EXPECT_EQ(vec_y(s, 0), -4);
  EXPECT_EQ(vec_y(s, 128), 4);
  EXPECT_EQ(vec_x(s, 192), -4);
}

TEST(Engine, PosAddCarriesIntoTheCell) {
  EXPECT_EQ(pos_add(pos(3, 3, 90, 5), 10, -10), pos(4, 2, 4, 91));
  EXPECT_EQ(pos_add(pos(3, 3, 0, 95), -1, 1), pos(2, 4, 95, 0));
  EXPECT_EQ(pos_add(pos(3, 3, 10, 10), 85, 0), pos(3, 3, 95, 10));
}

TEST(Engine, JitterReplacesTheOffsetsAndDrawsOnce) {
  RecordingCtx c;
  c.gen.state = 5;
  const std::uint32_t d = draws(5, 1)[0];
  Pos p = pos(20, 20, 11, 11);
  jitter(p, 7, c);
  const std::uint8_t a = static_cast<std::uint8_t>(d & 0xFF);
  auto s = tick_fx::trig().sine_256();
  std::int32_t dx = static_cast<std::int32_t>((std::int64_t{7} * sin_of(s, a) * 96) >> 16);
  std::int32_t dy = static_cast<std::int32_t>((std::int64_t{7} * neg_cos_of(s, a) * 96) >> 16);
  Pos want = pos_add(pos(20, 20, 0, 0), dx, dy);
  EXPECT_EQ(p, want);
  EXPECT_EQ(c.gen.state, 5u * 214013u + 2531011u);
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_TRUE(c.log[0].starts_with("spiral "));
}

TEST(Engine, LineOfSightWalksTheEighthsAndKeepsTheOffsetFault) {
  RecordingCtx c;
  const std::uint32_t wall = tile_word::pack(3, 0, 0);
  c.tiles[{6, 5}] = wall;
  EXPECT_FALSE(line_of_sight(c, pos(5, 5), pos(7, 5), false));
  EXPECT_TRUE(line_of_sight(c, pos(5, 5), pos(5, 7), false));
  EXPECT_TRUE(line_of_sight(c, pos(6, 5), pos(6, 5), false));  // the same cell
  // Strict: also walkable with a street kind of at most 54.
  c.tiles[{5, 6}] = tile_word::pack(0, 55, 1);
  EXPECT_TRUE(line_of_sight(c, pos(5, 5), pos(5, 7), false));
  EXPECT_FALSE(line_of_sight(c, pos(5, 5), pos(5, 7), true));
  c.tiles.erase({5, 6});
  // The played game read the target's y offset from its x offset (GM3):
  // toward (7, 6) with offsets (95, 0) its line climbs through (6, 6).
  RecordingCtx g;
  g.tiles[{6, 6}] = wall;
  EXPECT_FALSE(line_of_sight(g, pos(5, 5, 0, 0), pos(7, 6, 95, 0), false));
  g.fault_flags.set("GM3", true);
  EXPECT_TRUE(line_of_sight(g, pos(5, 5, 0, 0), pos(7, 6, 95, 0), false));
}

TEST(Engine, StartGoalDrawsInOrder) {
  // A walk: one draw for the flag, action from byte 16, facing by direction bytes.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3));
    p.flags64 = 0x80;
    GoalList gs;
    gs.push_back(Goal::make(2));
    gs.front().set_u8(8, 1);
    gs.front().set_u8(9, 0xFF);
    gs.front().set_u8(16, 4);
    const std::uint32_t d = draws(1, 1)[0];
    start_goal(p, gs, true, c);
    EXPECT_EQ(c.gen.state, draws_state(1, 1));
    EXPECT_EQ(p.flags64 & 0x80, (d & 7) == 0 ? 0u : 0x80u);
    EXPECT_EQ(p.action, 4);
    EXPECT_EQ(p.anim, 4);
    EXPECT_EQ(p.heading, 4);  // (+1, -1)
  }
  // Kind 4 with look 12: the one flag draw only.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3));
    p.look = 12;
    GoalList gs{Goal::make(4)};
    start_goal(p, gs, true, c);
    EXPECT_EQ(p.action, 23);
    EXPECT_EQ(c.gen.state, draws_state(1, 1));
  }
  // Kind 4 otherwise: a second draw picks the act.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3));
    GoalList gs{Goal::make(4)};
    const auto d = draws(1, 2);
    start_goal(p, gs, true, c);
    static constexpr std::uint8_t ACT[] = {23, 24, 25, 26, 28, 29, 30, 31};
    EXPECT_EQ(p.action, ACT[d[1] & 7]);
  }
  // Kind 14, act 5: r1 then r2 fill the countdown and the repeats.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3));
    GoalList gs{Goal::make(14)};
    gs.front().set_u8(8, 5);
    const auto d = draws(1, 3);
    start_goal(p, gs, true, c);
    EXPECT_EQ(p.action, 5);
    EXPECT_EQ(gs.front().u8(9), (d[1] & 7) | 8);
    EXPECT_EQ(gs.front().u8(10), (d[2] & 3) | 4);
    EXPECT_NE(p.flags64 & 0x80, 0u);
  }
  // Kind 14, act 7: the action byte becomes 5 after the animation of 2.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3));
    GoalList gs{Goal::make(14)};
    gs.front().set_u8(8, 7);
    start_goal(p, gs, true, c);
    EXPECT_EQ(p.action, 5);
    EXPECT_EQ(p.anim, 2);
  }
  // Close combat of an armed gang member: look 11 and one more draw for the stance.
  {
    RecordingCtx c;
    auto p = person_at(pos(3, 3), 28);
    GoalList gs{Goal::make(13)};
    gs.front().set_u8(12, 7);
    gs.front().set_u32(8, 2);
    c.add(2, pos(4, 3));
    c.hood_melee_word = 5u << 24 | 9u << 16;  // bit 8 clear, 5 < 9
    const auto d = draws(1, 2);
    start_goal(p, gs, true, c);
    EXPECT_EQ(p.look, (d[1] & 1) ^ 5);
    EXPECT_EQ(p.action, 1);
    c.hood_melee_word = NO_HOOD_MELEE;
    auto q = person_at(pos(3, 3), 28);
    q.flags64 = 1u << 18;
    start_goal(q, gs, true, c);
    EXPECT_EQ(q.look, 7);
  }
}

TEST(Engine, StartGoalFitsTheFacingToTheAnimation) {
  RecordingCtx c;
  c.dirs = 8;
  c.frames = 3;
  auto p = person_at(pos(3, 3));
  p.heading = 12;
  p.back_heading = 9;
  p.frame = 7;
  GoalList gs;
  start_goal(p, gs, false, c);  // no route: no draw
  EXPECT_EQ(c.gen.state, 1u);
  EXPECT_EQ(p.heading, 6);
  EXPECT_EQ(p.back_heading, 2);
  EXPECT_EQ(p.frame, 1);
}

TEST(Engine, Slot80ByOrderByte) {
  // A gang member with a weapon it cannot shoot drops its shooting goal.
  RecordingCtx c;
  c.order = 1;
  c.weapon = 4;
  auto p = person_at(pos(3, 3), 29);
  p.look = 4;
  GoalList gs{Goal::make(3), Goal::make(1)};
  start_goal_for_order(p, gs, c);
  ASSERT_EQ(gs.size(), 1u);
  EXPECT_EQ(gs.front().kind(), 1);
  EXPECT_EQ(p.look, 0);  // the weapon look goes with it
  EXPECT_EQ(p.action, 2);
  // Order byte 0: no route, no draw.
  RecordingCtx z;
  z.order = 0;
  auto q = person_at(pos(3, 3));
  GoalList one{Goal::make(1)};
  start_goal_for_order(q, one, z);
  EXPECT_EQ(z.gen.state, 1u);
}

}  // namespace
