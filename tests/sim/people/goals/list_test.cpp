#include "sim/people/goals/list.hpp"

#include <gtest/gtest.h>

#include "sim/map/path/street_fx.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/stubs.hpp"

namespace {

using namespace sim::people::goals;
using namespace sim::world::goals;
using sim::world::Pos;

// A walk to fine (x, y) with steps (dx, dy).
Goal walk(std::int32_t fx, std::int32_t fy, std::int8_t dx, std::int8_t dy, std::uint8_t flags = 0) {
  Goal g = Goal::make(kind::WALK);
  g.set_u8(list::FLAGS, flags);
  g.set_u8(list::STEP_X, static_cast<std::uint8_t>(dx));
  g.set_u8(list::STEP_Y, static_cast<std::uint8_t>(dy));
  list::set_target(g, Pos::at(fx / 96, fy / 96, fx % 96, fy % 96));
  return g;
}
std::int32_t fx(const Goal& g) { return list::target(g).fine_x(); }
std::int32_t fy(const Goal& g) { return list::target(g).fine_y(); }
const Pos START = Pos::at(10, 10, 0, 0);  // fine (960, 960)

TEST(GoalList, DropNullWalksSkipsTheGoalMovedIntoPlace) {
  Goal null_target = walk(0, 0, 1, 0);
  list::set_target(null_target, Pos::none());
  GoalList l{walk(1000, 960, 1, 0), walk(2000, 960, 0, 0), null_target, Goal::make(sim::world::goals::kind::STAND)};
  list::drop_null_walks(l);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1].kind(), kind::WALK);
  EXPECT_EQ(list::target(l[1]), Pos::none());
  GoalList one{walk(960, 960, 0, 0)};
  EXPECT_EQ(list::smooth(one, START), 0u);
  EXPECT_TRUE(one.empty());
}

TEST(GoalList, MergeJoinsRunsAndCountsBackwardJoinsPastTheHead) {
  struct Case {
    const char* name;
    GoalList in;
    std::size_t size;
    std::int32_t last_x;
    std::uint32_t count;
  };
  const Case cases[] = {
      {"identical", {walk(1100, 960, 1, 0), walk(1100, 960, 1, 0)}, 1, 1100, 0},
      {"three on x", {walk(1100, 960, 1, 0), walk(1300, 960, 1, 0), walk(1500, 960, 1, 0)}, 1, 1500, 0},
      // The second target lies behind the start: the head is dropped, uncounted.
      {"backward at head", {walk(1100, 960, 1, 0), walk(900, 960, 1, 0)}, 1, 900, 0},
      // Behind the end of the goal before: dropped and counted.
      {"backward past head",
       {walk(960, 1500, 0, 1), walk(1200, 1500, 1, 0), walk(960, 1500, 1, 0)},
       2,
       960,
       1},
      {"opposite steps stay", {walk(1100, 960, 1, 0), walk(1000, 960, -1, 0)}, 2, 1000, 0},
  };
  for (const auto& c : cases) {
    GoalList l = c.in;
    std::uint32_t count = 0;
    list::merge_walks(l, START, count);
    EXPECT_EQ(l.size(), c.size) << c.name;
    EXPECT_EQ(fx(l.back()), c.last_x) << c.name;
    EXPECT_EQ(count, c.count) << c.name;
  }
}

TEST(GoalList, CornerCuts) {
  // Short x leg, long y leg: the x walk turns diagonal and ends 5 further on y.
  GoalList a{walk(965, 960, 1, 0), walk(965, 1000, 0, 1)};
  EXPECT_EQ(list::smooth(a, START), 0u);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].i8(list::STEP_Y), 1);
  EXPECT_EQ(fy(a[0]), 965);
  EXPECT_EQ(a[0].u8(list::FLAGS) & list::SMOOTHED, list::SMOOTHED);
  // Long x leg, short y leg: the y walk takes the x step, the x walk ends short.
  GoalList b{walk(1000, 960, 1, 0), walk(1000, 966, 0, 1)};
  list::smooth(b, START);
  EXPECT_EQ(fx(b[0]), 994);
  EXPECT_EQ(b[1].i8(list::STEP_X), 1);
  EXPECT_EQ(b[1].u8(list::FLAGS) & list::SMOOTHED, list::SMOOTHED);
  // Both long: an 8 by 8 diagonal at the corner, the x walk ends 8 short.
  Goal second = walk(1000, 1000, 0, 1);
  second.set_u8(list::PATH_KIND, 7);
  GoalList c{walk(1000, 960, 1, 0), second};
  list::smooth(c, START);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(fx(c[0]), 992);
  EXPECT_EQ(fx(c[1]), 1000);
  EXPECT_EQ(fy(c[1]), 968);
  EXPECT_EQ(c[1].i8(list::STEP_X), 1);
  EXPECT_EQ(c[1].i8(list::STEP_Y), 1);
  EXPECT_EQ(c[1].u8(list::PATH_KIND), 7);
  // A walk going back across a tile edge is normalised.
  GoalList d{walk(1000, 960, -1, 0), walk(1000, 1100, 0, 1)};
  list::smooth(d, Pos::at(10, 10, 90, 0));
  EXPECT_EQ(list::target(d[0]), Pos::at(10, 10, 48, 0));
  // Smoothed walks take no further part.
  GoalList e{walk(1000, 960, 1, 0, list::SMOOTHED), walk(1000, 1000, 0, 1)};
  list::smooth(e, START);
  EXPECT_EQ(e.size(), 2u);
  EXPECT_EQ(fx(e[0]), 1000);
}

TEST(GoalRebase, UnsmoothUndoesCorners) {
  GoalList c{walk(1000, 960, 1, 0), walk(1000, 1000, 0, 1)};
  list::smooth(c, START);
  sim::people::goal_rebase::unsmooth(c, START);
  for (const auto& g : c) EXPECT_FALSE(list::is_diagonal(g));
  EXPECT_EQ(c.size(), 3u);
}

TEST(GoalRebase, AxisWalkDrawsTwicePerTry) {
  // No street anywhere: every candidate inside the tile is a counted try.
  auto map = street_fx::draw({".....", ".....", ".....", ".....", "....."});
  Goal l = walk(200, 48, 1, 0);
  sim::core::rng::GameRng rng{12345};
  sim::people::goal_rebase::onto_line(l, Pos::at(0, 0, 48, 48), map, rng, nullptr);
  // 25 counted tries and any dropped candidates, two draws each.
  const int n = street_fx::draws_between(sim::core::rng::GameRng{12345}, rng);
  EXPECT_GE(n, 50);
  EXPECT_EQ(n % 2, 0);
  EXPECT_EQ(list::target(l).y, 0);
  EXPECT_EQ(list::target(l).sy, 48);

  // On a street every first candidate is taken: two draws.
  auto street = street_fx::draw({"SSSSS", ".....", ".....", ".....", "....."});
  Goal s = walk(200, 150, -1, 0);
  sim::core::rng::GameRng r2{777};
  const auto p = sim::people::goal_rebase::onto_line(s, Pos::at(0, 0, 48, 48), street, r2, nullptr);
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{777}, r2), 2);
  EXPECT_EQ(p, list::target(s));
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.x, 2);
  EXPECT_EQ(s.i8(list::STEP_X), 1);
}

TEST(GoalRebase, OffsetOutsideTheTileIsBounded) {
  auto map = street_fx::draw({"SSSSS", ".....", ".....", ".....", "....."});
  Goal g = walk(200, 48, 1, 0);
  auto t = list::target(g);
  t.sx = static_cast<std::int8_t>(200);
  list::set_target(g, t);
  const Goal before = g;
  sim::core::rng::GameRng rng{1};
  sim::people::Stubs notes;
  sim::people::goal_rebase::onto_line(g, Pos::at(0, 0, 48, 48), map, rng, &notes);
  EXPECT_EQ(g, before);
  EXPECT_EQ(notes.count(sim::people::goal_rebase::NOTE_NO_CANDIDATE), 1u);
  EXPECT_EQ(street_fx::draws_between(sim::core::rng::GameRng{1}, rng), 2000);
}

}  // namespace
