#include "sim/people/goal_pool.hpp"

#include <gtest/gtest.h>

namespace {


using sim::world::goals::Goal;

sim::world::goals::GoalList list(std::size_t n) { return sim::world::goals::GoalList(n, Goal::make(sim::world::goals::kind::WALK)); }

TEST(GoalPool, OffDoesNothing) {
  sim::people::goal_pool::free_list(1, list(2));
  sim::people::goal_pool::alloc(1);
  EXPECT_FALSE(sim::people::goal_pool::current());
  EXPECT_FALSE(sim::people::goal_pool::finish(std::nullopt));
}

TEST(GoalPool, WatchedHeadComesBack) {
  auto prev = sim::people::goal_pool::watch(7);
  sim::people::goal_pool::free_list(7, list(2));
  EXPECT_EQ(sim::people::goal_pool::current()->log, (std::vector<std::uint8_t>{1, 0}));
  sim::people::goal_pool::alloc(7);  // the later goal's record
  sim::people::goal_pool::alloc(7);  // the head's
  EXPECT_TRUE(sim::people::goal_pool::finish(std::move(prev)));
  EXPECT_FALSE(sim::people::goal_pool::current());
}

TEST(GoalPool, EmptyFreeClearsFirstAndPendingPassesTheMark) {
  auto prev = sim::people::goal_pool::watch(7);
  sim::people::goal_pool::free_list(7, {});
  sim::people::goal_pool::free_list(7, list(1));
  EXPECT_EQ(sim::people::goal_pool::current()->log, (std::vector<std::uint8_t>{0}));
  sim::people::goal_pool::alloc(3);
  EXPECT_EQ(sim::people::goal_pool::current()->pending, std::nullopt);
  sim::people::goal_pool::alloc(3);  // an empty log changes nothing
  EXPECT_FALSE(sim::people::goal_pool::finish(std::move(prev)));

  prev = sim::people::goal_pool::watch(7);
  sim::people::goal_pool::free_list(7, list(1));
  sim::people::goal_pool::alloc(3);  // another takes the marked record
  EXPECT_EQ(sim::people::goal_pool::current()->pending, 3u);
  sim::people::goal_pool::free_list(3, list(2));
  EXPECT_EQ(sim::people::goal_pool::current()->log, (std::vector<std::uint8_t>{1, 0}));
  EXPECT_EQ(sim::people::goal_pool::current()->pending, std::nullopt);
  sim::people::goal_pool::alloc(5);
  sim::people::goal_pool::alloc(7);
  EXPECT_TRUE(sim::people::goal_pool::finish(std::move(prev)));
}

TEST(GoalPool, NestedGoalsPushTheirRecordsFirst) {
  Goal c = Goal::make(sim::world::goals::kind::COMPOUND);
  c.sub = list(2);
  std::vector<std::uint8_t> log;
  sim::people::goal_pool::push_goal(log, c, 1);
  EXPECT_EQ(log, (std::vector<std::uint8_t>{0, 0, 1}));
  auto prev = sim::people::goal_pool::watch(2);
  sim::people::goal_pool::alloc_list(2, {c});
  sim::people::goal_pool::free_heap({c});
  EXPECT_EQ(sim::people::goal_pool::current()->log.size(), 3u);
  sim::people::goal_pool::alloc_then_free(2, list(1));
  // The free is judged before the allocation: the watched person's first
  // free is marked, then the popped 0 takes nothing.
  EXPECT_EQ(sim::people::goal_pool::current()->log, (std::vector<std::uint8_t>{0, 0, 1}));
  EXPECT_FALSE(sim::people::goal_pool::finish(std::move(prev)));
}

}  // namespace
