#include "sim/people/goal_pool.hpp"

#include <gtest/gtest.h>

namespace {

namespace gp = sim::people::goal_pool;
using sim::world::goals::Goal;

sim::world::goals::GoalList list(std::size_t n) { return sim::world::goals::GoalList(n, Goal::make(sim::world::goals::kind::WALK)); }

TEST(GoalPool, OffDoesNothing) {
  gp::Slot slot;
  gp::free_list(slot, 1, list(2));
  gp::alloc(slot, 1);
  EXPECT_FALSE(slot);
  EXPECT_FALSE(gp::finish(slot, std::nullopt));
}

TEST(GoalPool, WatchedHeadComesBack) {
  gp::Slot slot;
  auto prev = gp::watch(slot, 7);
  gp::free_list(slot, 7, list(2));
  EXPECT_EQ(slot->log, (std::vector<std::uint8_t>{1, 0}));
  gp::alloc(slot, 7);  // the later goal's record
  gp::alloc(slot, 7);  // the head's
  EXPECT_TRUE(gp::finish(slot, std::move(prev)));
  EXPECT_FALSE(slot);
}

TEST(GoalPool, EmptyFreeClearsFirstAndPendingPassesTheMark) {
  gp::Slot slot;
  auto prev = gp::watch(slot, 7);
  gp::free_list(slot, 7, {});
  gp::free_list(slot, 7, list(1));
  EXPECT_EQ(slot->log, (std::vector<std::uint8_t>{0}));
  gp::alloc(slot, 3);
  EXPECT_EQ(slot->pending, std::nullopt);
  gp::alloc(slot, 3);  // an empty log changes nothing
  EXPECT_FALSE(gp::finish(slot, std::move(prev)));

  prev = gp::watch(slot, 7);
  gp::free_list(slot, 7, list(1));
  gp::alloc(slot, 3);  // another takes the marked record
  EXPECT_EQ(slot->pending, 3u);
  gp::free_list(slot, 3, list(2));
  EXPECT_EQ(slot->log, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(slot->pending, std::nullopt);
  gp::alloc(slot, 5);
  gp::alloc(slot, 7);
  EXPECT_TRUE(gp::finish(slot, std::move(prev)));
}

// Two passes' watches are apart: what one records leaves the other as it was.
TEST(GoalPool, EachPassHasItsOwnWatch) {
  gp::Slot a, b;
  auto prev_a = gp::watch(a, 7);
  gp::free_list(a, 7, list(2));
  gp::free_list(b, 7, list(2));
  EXPECT_FALSE(b);
  auto prev_b = gp::watch(b, 7);
  gp::alloc(b, 7);
  gp::alloc(b, 7);
  EXPECT_FALSE(gp::finish(b, std::move(prev_b)));
  gp::alloc(a, 7);
  gp::alloc(a, 7);
  EXPECT_TRUE(gp::finish(a, std::move(prev_a)));
}

TEST(GoalPool, NestedGoalsPushTheirRecordsFirst) {
  gp::Slot slot;
  Goal c = Goal::make(sim::world::goals::kind::COMPOUND);
  c.sub = list(2);
  std::vector<std::uint8_t> log;
  gp::push_goal(log, c, 1);
  EXPECT_EQ(log, (std::vector<std::uint8_t>{0, 0, 1}));
  auto prev = gp::watch(slot, 2);
  gp::alloc_list(slot, 2, {c});
  gp::free_heap(slot, {c});
  EXPECT_EQ(slot->log.size(), 3u);
  gp::alloc_then_free(slot, 2, list(1));
  // The free is judged before the allocation: the watched person's first
  // free is marked, then the popped 0 takes nothing.
  EXPECT_EQ(slot->log, (std::vector<std::uint8_t>{0, 0, 1}));
  EXPECT_FALSE(gp::finish(slot, std::move(prev)));
}

}  // namespace
