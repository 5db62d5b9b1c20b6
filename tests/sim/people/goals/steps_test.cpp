#include "sim/people/goals/steps.hpp"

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

std::uint32_t draws_after(std::uint32_t seed, int n) {
  sim::core::rng::GameRng g{seed};
  for (int i = 0; i < n; ++i) g.next();
  return g.state;
}

Goal move_to(std::uint32_t target, std::int8_t left = 0, std::int8_t sx = 0, std::int8_t sy = 0) {
  Goal g = Goal::make(kind::MOVE_TO);
  g.set_u32(8, target);
  g.set_u8(12, static_cast<std::uint8_t>(sx));
  g.set_u8(13, static_cast<std::uint8_t>(sy));
  g.set_u8(15, static_cast<std::uint8_t>(left));
  return g;
}

TEST(Steps, WalkToAnObject) {
  // Steps left carry on even when the target has gone.
  RecordingCtx c;
  c.speed_ = 2;
  auto p = person_at(pos(3, 3, 90, 10));
  GoalList gs{move_to(5, 3, 4, -1), Goal::make(1)};
  move_to_tick(p, gs, c);
  EXPECT_EQ(p.pos, pos(4, 3, 2, 8));
  EXPECT_EQ(gs.front().i8(15), 1);
  ASSERT_EQ(c.log.size(), 1u);
  EXPECT_EQ(c.log[0], "change_tile 1 3,3 4,3");
  EXPECT_EQ(p.street_kind, 1);
  // No steps left and no target: dropped.
  gs.front().set_u8(15, 0);
  move_to_tick(p, gs, c);
  EXPECT_EQ(gs.size(), 1u);
  EXPECT_EQ(gs.front().kind(), 1);
  // In sight, eight cells right and one down, fewer than 15 steps: the
  // count of the dominant axis.
  RecordingCtx s;
  auto q = person_at(pos(3, 3, 0, 0));
  s.add(5, pos(3, 3, 10, 1));
  GoalList w{move_to(5)};
  move_to_tick(q, w, s);
  EXPECT_EQ(w.front().i8(12), 1);
  EXPECT_EQ(w.front().i8(13), 0);
  EXPECT_EQ(w.front().i8(15), 10);
  // Far enough in both axes: 15 steps.
  w.front().set_u8(15, 0);
  s.others[5].view.pos = pos(5, 3, 10, 1);
  move_to_tick(q, w, s);
  EXPECT_EQ(w.front().i8(15), 15);
  // Close enough: the person takes the target's place.
  w.front().set_u8(15, 0);
  s.others[5].view.pos = pos(3, 3, 1, 1);
  move_to_tick(q, w, s);
  EXPECT_TRUE(w.empty());
  EXPECT_EQ(q.pos, pos(3, 3, 1, 1));
  // Out of sight: dropped.
  RecordingCtx b;
  b.tiles[{4, 3}] = tile_word::pack(2, 0, 0);
  b.add(5, pos(6, 3));
  auto r = person_at(pos(3, 3));
  GoalList v{move_to(5)};
  move_to_tick(r, v, b);
  EXPECT_TRUE(v.empty());
}

TEST(Steps, WatchEndsInTheSameTickItRunsOut) {
  RecordingCtx c;
  auto p = person_at(pos(3, 3));
  Goal w = Goal::make(kind::WATCH);
  w.set_i16(8, 0);
  GoalList gs{w, Goal::make(1)};
  watch_tick(p, gs, c);
  ASSERT_EQ(gs.size(), 1u);
  EXPECT_EQ(c.log, (std::vector<std::string>{"release_held 1"}));
  EXPECT_EQ(p.action, 2);  // the stand goal began
  // With time left, frame 0: one draw for the action.
  RecordingCtx d;
  auto q = person_at(pos(3, 3));
  q.game_id = 1;
  w.set_i16(8, 5);
  GoalList one{w};
  const auto r = draws(1, 1)[0] % 100;
  watch_tick(q, one, d);
  EXPECT_EQ(q.action, r == 0 ? 5 : r <= 9 ? 5 : 2);
  EXPECT_EQ(one.front().i16(8), 4);
  EXPECT_EQ(q.frame, 1);
}

TEST(Steps, ActThreeEndsWithTheLookReset) {
  RecordingCtx c;
  c.frames = 1;
  auto p = person_at(pos(3, 3));
  p.action = 10;  // the last action of act 3
  p.look = 8;
  p.flags64 = 1u << 18;
  Goal a = Goal::make(kind::ACT);
  a.set_u8(8, 3);
  GoalList gs{a, Goal::make(1)};
  act_tick(p, gs, c);
  ASSERT_EQ(gs.size(), 1u);
  EXPECT_EQ(p.look, 7);
  EXPECT_NE(p.flags64 & 0x80, 0u);
  // With repeats left a new countdown is drawn instead.
  auto q = person_at(pos(3, 3));
  q.action = 10;
  a.set_u8(10, 2);
  GoalList more{a};
  const auto d = draws(c.gen.state, 1)[0];
  act_tick(q, more, c);
  EXPECT_EQ(more.front().u8(10), 1);
  EXPECT_EQ(more.front().u8(9), (d & 7) | 8);
  EXPECT_EQ(q.action, 6);
}

TEST(Steps, ActCountsDownBeforeMovingOn) {
  RecordingCtx c;
  c.speed_ = 3;
  c.frames = 2;
  auto p = person_at(pos(3, 3));
  p.action = 28;
  Goal a = Goal::make(kind::ACT);
  a.set_u8(8, 0);
  a.set_u8(9, 5);
  GoalList gs{a};
  act_tick(p, gs, c);  // ended: held at the last frame, 5 - 3 left
  EXPECT_EQ(p.frame, 1);
  EXPECT_EQ(gs.front().u8(9), 2);
  EXPECT_EQ(p.action, 28);
  act_tick(p, gs, c);
  EXPECT_EQ(gs.front().u8(9), 0);
  EXPECT_EQ(p.action, 19);
  EXPECT_EQ(p.frame, 0);
}

TEST(Steps, ThrowMarksTheReleaseEvenWithoutAProjectile) {
  RecordingCtx c;
  c.speed_ = 8;
  c.frames = 20;
  auto p = person_at(pos(3, 3, 10, 10));
  Goal t = Goal::make(kind::THROW);
  t.set_pos(8, pos(3, 3, 40, 40));  // 30 fine units in both axes
  t.set_u8(15, 2);
  GoalList gs{t};
  int spawned = 0;
  Spawner spawn = [&](std::uint8_t, const Pos&, const Pos&, std::uint8_t) { ++spawned; };
  EXPECT_EQ(throw_tick(p, gs, c, spawn), 0);
  EXPECT_EQ(gs.front().u8(14), 1);
  EXPECT_EQ(p.throws, 1);
  EXPECT_EQ(spawned, 0);
  // One unit further: the projectile flies.
  Goal far = t;
  far.set_pos(8, pos(3, 3, 41, 40));
  GoalList fs{far};
  auto q = person_at(pos(3, 3, 10, 10));
  throw_tick(q, fs, c, spawn);
  EXPECT_EQ(spawned, 1);
  // The animation's end takes the goal off.
  EXPECT_EQ(throw_tick(q, fs, c, spawn), 0);
  EXPECT_EQ(throw_tick(q, fs, c, spawn), 2);
  EXPECT_TRUE(fs.empty());
  EXPECT_EQ(spawned, 1);
}

TEST(Steps, SearchCadence) {
  int runs = 0;
  Search search = [&](GoalCtx&, std::uint8_t, std::uint8_t) -> std::optional<std::uint32_t> {
    ++runs;
    return 16;
  };
  RecordingCtx c;
  auto p = person_at(pos(3, 3));
  GoalList gs{Goal::make(kind::SEARCH)};
  for (int t = 0; t < 64; ++t) {
    p.tick_counter = static_cast<std::uint8_t>(t);
    EXPECT_FALSE(scan_rest(p, gs, c, false, false, search));
  }
  EXPECT_EQ(runs, 0);  // 16 mod 32 is not 0
  p.tick_counter = 16;
  EXPECT_TRUE(scan_rest(p, gs, c, false, true, search));  // fast: (16 + 16) mod 32 = 0
  EXPECT_TRUE(gs.empty());
  // A saved speed above 32 runs the search every time.
  RecordingCtx f;
  f.speed_ = 40;
  GoalList one{Goal::make(kind::SEARCH)};
  runs = 0;
  Search none = [&](GoalCtx&, std::uint8_t, std::uint8_t) -> std::optional<std::uint32_t> {
    ++runs;
    return std::nullopt;
  };
  p.tick_counter = 3;
  EXPECT_FALSE(scan_rest(p, one, f, true, true, none));
  EXPECT_EQ(runs, 1);
}

Goal melee(std::uint32_t opp, std::uint8_t state) {
  Goal g = Goal::make(kind::MELEE);
  g.set_u32(8, opp);
  g.set_u8(12, state);
  return g;
}

TEST(Steps, CloseCombatEngagesAtTenUnits) {
  for (std::uint8_t gap : {10, 11}) {
    RecordingCtx c;
    auto p = person_at(pos(5, 5, 40, 40), 16);
    auto& o = c.add(2, pos(5, 5, static_cast<std::uint8_t>(40 + gap), 50));
    o.head = melee(1, 3);
    GoalList gs{melee(2, 7)};
    melee_tick(p, gs, c);
    if (gap == 10) {
      EXPECT_EQ(gs.front().u8(12), 6);  // kind 16
      EXPECT_EQ(gs.front().u32(16) & 0x3C00, 0x3C00u);
      EXPECT_EQ(o.head->u8(12), 0);
      EXPECT_EQ(c.log.front(), "with_other_head 2 0");
      EXPECT_EQ(c.log[1], "other_face 2 5,5");
      EXPECT_EQ(c.log[2], "other_start_goal 2");
      EXPECT_EQ((o.head->u32(16) >> 3) & 31, p.heading & 31u);
    } else {
      EXPECT_EQ(gs.front().u8(12), 7);
      EXPECT_TRUE(c.log.empty());
      // One step of the angle toward the opponent.
      EXPECT_GT(p.pos.sx, 40);
      EXPECT_GT(p.pos.sy, 40);
    }
  }
}

TEST(Steps, CloseCombatWithAnOpponentOnAnotherGoal) {
  RecordingCtx c;
  c.frames = 1;
  auto p = person_at(pos(5, 5), 16);
  auto& o = c.add(2, pos(5, 5));
  o.head = Goal::make(sim::world::goals::kind::STAND);
  GoalList gs{melee(2, 2), Goal::make(1)};
  melee_tick(p, gs, c);
  EXPECT_EQ(gs.front().u32(8), 0u);
  EXPECT_EQ(gs.front().u8(12), 7);
  melee_tick(p, gs, c);  // no opponent: a person of kind 16 gives up
  EXPECT_EQ(gs.size(), 1u);
  EXPECT_EQ(c.log.back(), "call 1 b8 0");
  // Any other person waits.
  RecordingCtx w;
  auto q = person_at(pos(5, 5), 17);
  GoalList ws{melee(0, 7)};
  melee_tick(q, ws, w);
  EXPECT_EQ(ws.size(), 1u);
}

TEST(Steps, CloseCombatExchange) {
  RecordingCtx c;
  c.frames = 2;
  auto p = person_at(pos(5, 5), 16);
  auto& o = c.add(2, pos(5, 5), 15);
  o.head = melee(1, 3);
  GoalList gs{melee(2, 0), Goal::make(1)};
  melee_tick(p, gs, c);
  EXPECT_EQ(c.log, (std::vector<std::string>{"melee_attack_list", "melee_message 2 1 13"}));
  EXPECT_EQ(gs.front().u8(12), 1);
  gs.front().set_u8(14, 0);
  melee_tick(p, gs, c);  // state 1 runs out into state 2
  EXPECT_EQ(gs.front().u8(12), 2);
  EXPECT_EQ(c.log.back(), "melee_message 2 1 17");
  // State 2 at the animation's end with no blow bits and an opponent of kind
  // 15: the fight ends with message 19 and the call at slot 0xF8.
  gs.front().set_u32(16, 0x8000);
  p.frame = 5;
  melee_tick(p, gs, c);
  EXPECT_EQ(c.log[c.log.size() - 2], "message 2 1 19");
  EXPECT_EQ(c.log.back(), "call 2 f8 1");
  EXPECT_EQ((p.flags64 >> 20) & 3, 2u);
  EXPECT_EQ(gs.size(), 1u);
}

Goal flee_from(std::uint32_t who) {
  Goal g = Goal::make(kind::FLEE);
  g.set_u32(8, who);
  g.set_u8(14, 1);
  return g;
}

TEST(Steps, FleeEndsBeyondTenCells) {
  for (int gap : {960, 961}) {
    RecordingCtx c;
    auto p = person_at(pos(20, 20, 0, 0));
    c.add(2, pos(static_cast<std::int16_t>(20 + gap / 96), 20, static_cast<std::uint8_t>(gap % 96), 0));
    GoalList gs{flee_from(2), Goal::make(1)};
    flee_tick(p, gs, c);
    EXPECT_EQ(gs.size(), gap == 960 ? 2u : 1u) << gap;
    if (gap == 960) {
      EXPECT_EQ(p.pos, pos(19, 20, 92, 0));  // four units away from the pursuer
      EXPECT_NE(p.flags64 & (1u << 17), 0u);
    }
  }
  // An inactive flight ends and clears the flag.
  RecordingCtx c;
  auto p = person_at(pos(20, 20));
  Goal off = flee_from(2);
  off.set_u8(14, 0);
  GoalList gs{off};
  flee_tick(p, gs, c);
  EXPECT_TRUE(gs.empty());
  EXPECT_EQ(p.flags64 & (1u << 17), 0u);
}

TEST(Steps, BlockedFlightPlansAPathAndGoesQuiet) {
  RecordingCtx c;
  c.tiles[{19, 20}] = tile_word::pack(3, 0, 0);  // a building behind
  c.network = [](std::int16_t x, std::int16_t y) { return x == 12 && y == 18; };
  auto p = person_at(pos(20, 20, 2, 48));
  c.add(2, pos(21, 20, 2, 48));
  GoalList gs{flee_from(2)};
  const auto d = draws(1, 1)[0];
  flee_tick(p, gs, c);
  ASSERT_EQ(gs.size(), 2u);
  EXPECT_EQ(gs.front().kind(), 2);  // the planned walk
  EXPECT_EQ(gs[1].u8(14), 0);       // the flight waits below it
  // The jitter of the destination, then the start of the planned walk.
  EXPECT_EQ(c.gen.state, draws_after(1, 2));
  (void)d;
  ASSERT_GE(c.log.size(), 2u);
  EXPECT_TRUE(c.log[0].starts_with("spiral "));
  EXPECT_TRUE(c.log[1].starts_with("plan_path 20,20 "));
  EXPECT_TRUE(c.log[1].ends_with(" 1 0"));
}

TEST(Steps, FleeDestinationTriesElevenRowsThenAnywhere) {
  RecordingCtx c;
  int tried = 0;
  c.network = [&](std::int16_t, std::int16_t) {
    ++tried;
    return false;
  };
  Pos d = flee_destination(pos(50, 50), 0, -1, c);
  EXPECT_EQ(tried, 330);
  EXPECT_EQ(d, c.street_pos);
  EXPECT_EQ(c.gen.state, 1u);  // no draw of its own
}

}  // namespace
