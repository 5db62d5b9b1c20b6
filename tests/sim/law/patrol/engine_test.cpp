/*
 * Checks the officer engine's small rules one by one, without running a whole tick: the frame a
 * weapon fires on, the change from one shooting phase to another, the reach of a shot, the
 * periodic work due on a tick, and the way to turn toward a target. Most of the functions take
 * plain values and return their answer. The phase setter instead changes the person and the goal
 * in place and is handed the animation table through the run context, so its rows share one world
 * and run but build a new person and goal each time.
 */
#include "sim/law/patrol/engine.hpp"

#include <gtest/gtest.h>

#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/people_anims.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace {

namespace eng = sim::law::patrol::engine;
using sim::law::patrol::engine::fire_frame;
using sim::world::goals::Goal;

// Each weapon's own frame, and the usual frames (action 12 at frame 4,
// action 14 at frame 8) where the weapon keeps them.
TEST(FireFrame, ByWeapon) {
  struct Case {
    std::uint8_t weapon, action, frame;
    bool fires;
  };
  // Weapon 10 fires twice in action 7, at frames 0 and 3, yet not at frame 4, where weapon 4 does.
  // Weapon 200 has no frame of its own here and still fires at the usual frame 8 of action 14.
  const Case cases[] = {
      {0, 12, 4, true},  {0, 15, 8, false}, {0, 15, 4, true},  {11, 16, 4, true}, {11, 16, 8, false},
      {0, 14, 8, true},  {0, 7, 4, false},  {1, 7, 5, true},   {2, 12, 4, true},  {2, 7, 4, false},
      {3, 7, 1, true},   {9, 14, 8, true},  {4, 7, 4, true},   {5, 14, 8, true},  {5, 12, 8, false},
      {6, 7, 7, true},   {6, 7, 5, false},  {10, 7, 0, true},  {10, 7, 3, true},  {10, 12, 4, true},
      {10, 7, 4, false}, {7, 12, 4, true},  {7, 7, 4, false},  {200, 14, 8, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fire_frame(c.weapon, c.action, c.frame), c.fires)
        << int(c.weapon) << " " << int(c.action) << " " << int(c.frame);
}

// The phase setter over an animation of 16 directions of 4 frames.
TEST(ShootPhase, FacingActionAndCountdownByPhase) {
  sim::world::World w;
  // Must outlive the run, which keeps only a pointer to it.
  sim::world::PeopleAnims anims;
  anims.anims.assign(1, std::vector<std::vector<std::int8_t>>(16, std::vector<std::int8_t>(4, 0)));
  sim::people::PeopleRun run;
  run.tables.anims = &anims;
  auto ctx = run.ctx(w);
  // The goal starts in phase from and is asked for phase to, while phase is where it ends up. The
  // two differ when look already equals weapon: asking for 1 then lands in 2.
  struct Case {
    std::uint8_t from, to, weapon, look, facing;
    std::uint8_t phase, action, facing_after, reverse_after;
  };
  // Going from 1 to 2 doubles facing 3 into 6, and the reverse is half of 16 further on, 6 + 8 =
  // 14. Going from 3 to 4 halves 13 into 6, and the reverse wraps at 8: 6 + 4 - 8 = 2.
  const Case cases[] = {
      {1, 2, 1, 1, 3, 2, 8, 6, 14},   // 8 to 16 directions
      {3, 4, 1, 1, 13, 4, 50, 6, 2},  // 16 back to 8, closing in with a firearm
      {3, 4, 0, 0, 13, 4, 1, 6, 2},   // closing in unarmed walks
      {2, 5, 1, 1, 9, 5, 10, 4, 0},   // put away
      {0, 1, 1, 1, 5, 2, 8, 5, 0},    // the weapon already drawn: straight to turning
      {0, 1, 3, 1, 5, 1, 6, 5, 0},    // draw
      {2, 3, 1, 1, 5, 3, 7, 5, 0},    // fire
      {4, 9, 1, 1, 5, 9, 77, 5, 0},   // past the last phase the action stays
  };
  for (const auto& c : cases) {
    sim::world::Person p;
    p.look = c.look;
    p.heading = c.facing;
    p.back_heading = 0;
    // No expected action but that of the last row is 77, so an action left unset shows up. The
    // frame likewise starts at 3 to make its reset to 0 visible.
    p.action = 77;
    p.frame = 3;
    Goal g = Goal::make(3);
    // Byte 12 of the goal holds the phase and byte 13 the countdown for closing in.
    g.set_u8(12, c.from);
    eng::set_shoot_phase(p, &g, c.to, c.weapon, ctx);
    EXPECT_EQ(g.u8(12), c.phase) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(p.action, c.action) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(p.heading, c.facing_after) << int(c.from) << "->" << int(c.to);
    // A zero in reverse_after means the row makes no claim about the reverse facing.
    if (c.reverse_after) { EXPECT_EQ(p.back_heading, c.reverse_after) << int(c.from) << "->" << int(c.to); }
    EXPECT_EQ(p.frame, 0);
    if (c.phase == 4) { EXPECT_EQ(g.u8(13), eng::CLOSE_IN_TICKS); }
  }
  // Without a goal only the facing is brought inside the animation.
  sim::world::Person p;
  // Heading 20 lies past the 16 directions and comes out as 2, with the reverse at 2 + 4 = 6. The
  // frame keeps its 2, unlike in the calls with a goal, which restart it.
  p.heading = 20;
  p.frame = 2;
  eng::set_shoot_phase(p, nullptr, 3, 1, ctx);
  EXPECT_EQ(p.heading, 2);
  EXPECT_EQ(p.back_heading, 6);
  EXPECT_EQ(p.frame, 2);
}

TEST(ShootPhase, FallFacing) {
  struct Case {
    std::uint8_t facing, action, after, reverse;
  };
  // The action decides whether the fall ends on an odd or an even facing: 10, 27 and 30 turn 4
  // into 5 and 14 into 15, while 23 and 26 turn 5 into 4. The reverse is counted in 8 directions
  // even for a facing of 15: 15 + 4 = 19, which wraps to 3.
  for (const auto& c : {Case{4, 10, 5, 1}, Case{5, 23, 4, 0}, Case{5, 26, 4, 0}, Case{4, 27, 5, 1}, Case{14, 30, 15, 3}})
    EXPECT_EQ(eng::fall_facing(c.facing, c.action), std::make_pair(c.after, c.reverse))
        << int(c.facing) << " " << int(c.action);
}

TEST(ShootPhase, CanShootByRangeRow) {
  // Rows as the range table keeps them: weapon 1 reads row 2, weapon 11 row 6.
  std::vector<std::vector<std::int32_t>> range(7, std::vector<std::int32_t>{5, 5, 0});
  range[6] = {0, 3};
  struct Case {
    std::uint8_t weapon;
    std::int32_t distance;
    bool armed, shoots;
  };
  // The distances fit columns 96 wide, where a zero entry or a column past the row's end means no
  // shot. For weapon 1, 191 still falls in column 1 (5), 192 in column 2 (0), and 400 beyond the
  // row. Weapon 11 has 0 in column 0, so it can shoot at 96 but not at 0. Weapons 0, 6, 7 and 12
  // are refused even when armed and at distance 0.
  const Case cases[] = {{1, 0, true, true},  {1, 191, true, true}, {1, 192, true, false}, {1, 400, true, false},
                        {1, 0, false, false}, {6, 0, true, false},  {7, 0, true, false},   {11, 0, true, false},
                        {11, 96, true, true}, {0, 0, true, false},  {12, 0, true, false}};
  for (const auto& c : cases)
    EXPECT_EQ(eng::can_shoot(range, c.weapon, c.distance, c.armed), c.shoots) << int(c.weapon) << " " << c.distance;
}

TEST(ShootPhase, ScheduleByGoalKind) {
  using eng::LOOK, eng::MESSAGES, eng::PACE, eng::TARGET;
  struct Case {
    bool fbi;
    std::uint8_t kind, tick, speed;
    std::uint32_t bits;
  };
  // The bits are independent and combine when their ticks coincide. At speed 3 the pace period is
  // 6, so ticks 12 and 18 carry PACE and tick 7 does not. Tick 18 also brings MESSAGES to an FBI
  // agent but not to a policeman.
  const Case cases[] = {
      {false, 1, 0, 1, LOOK},          {false, 10, 8, 1, MESSAGES},      {false, 2, 16, 1, LOOK | MESSAGES},
      {false, 2, 0, 1, MESSAGES | TARGET | PACE}, {true, 2, 0, 1, MESSAGES | TARGET | PACE},
      {true, 2, 18, 3, MESSAGES | PACE}, {false, 2, 18, 3, PACE},        {false, 2, 7, 20, PACE},
      {false, 2, 7, 3, 0},             {false, 6, 12, 3, LOOK | PACE},   {false, 6, 24, 1, LOOK | MESSAGES},
      {false, 3, 0, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(eng::schedule(c.fbi, c.kind, c.tick, c.speed), c.bits)
        << c.fbi << " " << int(c.kind) << " " << int(c.tick) << " " << int(c.speed);
  EXPECT_EQ(eng::pace_period(20), 1);
  EXPECT_EQ(eng::pace_period(3), 6);
}

// The turning table of the fire phase: 8 directions by the signs, 16 by
// the slope.
TEST(ShootPhase, WantedDirection) {
  struct Case {
    std::uint8_t dirs;
    std::int16_t dx, dy;
    std::uint8_t facing;
  };
  // On the axes and exact diagonals the 16-way answer is twice the 8-way one, so (5, -5) gives 4
  // and 8. Flat or steep slopes snap to the axis, as (5, -1) gives 10, while (3, -2) lands on 9,
  // between diagonal 8 and axis 10.
  const Case cases[] = {{8, 0, -5, 3},   {8, 5, -5, 4},   {8, 5, 0, 5},   {8, 5, 5, 6},   {8, 0, 5, 7},
                        {8, -5, 5, 0},   {8, -5, 0, 1},   {8, -5, -5, 2}, {16, 0, -5, 6}, {16, 5, -5, 8},
                        {16, 5, 0, 10},  {16, 5, 5, 12},  {16, 0, 5, 14}, {16, -5, 5, 0}, {16, -5, 0, 2},
                        {16, -5, -5, 4}, {16, 5, -1, 10}, {16, 1, -5, 6}, {16, 3, -2, 9}};
  for (const auto& c : cases) {
    const sim::world::goals::Pos from{10, 10, 48, 48};
    const sim::world::goals::Pos to{static_cast<std::int16_t>(10 + c.dx), static_cast<std::int16_t>(10 + c.dy), 48, 48};
    EXPECT_EQ(sim::people::goals::face_dirs(c.dirs, from, to).first, c.facing)
        << int(c.dirs) << " " << c.dx << "," << c.dy;
  }
}

}  // namespace
