/*
 * Drives ObjectStore through its mutable accessors and checks the bookkeeping each one leaves
 * behind. A single write flushes the slot's pending goals, raises its counter and adds it to the
 * touched list. The T1F index query uses that list to patch its cached result, or walks the whole
 * store when all_touched is set. Bulk access and a wrapped counter take a new epoch instead. Many
 * tests therefore run t1f_indices once at the start, because a new store or a copy begins with
 * all_touched set and the query clears it.
 */
#include "sim/world/object_store.hpp"

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "sim/world/goal_steps.hpp"
#include "sim/world/id_table.hpp"
#include "world_fx.hpp"

namespace {

using namespace sim::world::object;
using sim::world::object_store::ObjectStore;
using sim::world::object_store::TOUCHED_LIMIT;
using world_fx::obj;

// People get an empty route, so that a flush writes their pending goals
// into its steps.
ObjectStore store_of(std::initializer_list<Class> classes) {
  std::vector<Object> v;
  for (Class c : classes) {
    v.push_back(obj(c));
    // Classes without a civilian part, such as Car or Actor, get no route, so marks and
    // written_already must not be used on their slots.
    if (auto* civ = v.back().data.civilian()) civ->base.route.emplace();
  }
  return ObjectStore(std::move(v));
}

// Shared by pend and written_already, so that a flush can meet steps equal to what it would write.
const sim::world::goals::Goal STAND = sim::world::goals::Goal::make(1);

// Marks slot i pending with a one-goal list.
void pend(ObjectStore& s, std::size_t i) {
  // Edits the goal cache directly instead of going through at_mut, which would flush the slot.
  // live counts the marked slots, so it rises only when the slot was not marked yet; pending a
  // slot twice still counts one.
  auto& t = s.goal_cache();
  if (t.slots.size() <= i) t.slots.resize(i + 1);
  if (!t.slots[i].live) ++t.live;
  t.slots[i].live = 1;
  t.slots[i].goals.assign(1, STAND);
}

// Slot i's record already holds what its pending goals would write.
void written_already(ObjectStore& s, std::size_t i) {
  // Call this before pend on the same slot: at_mut flushes pending goals first, which would use up
  // the entry under test.
  s.at_mut(i).data.civilian()->base.route->steps = {sim::world::step_from_goal(STAND)};
}

// The saved steps of slot i's route.
std::size_t marks(const ObjectStore& s, std::size_t i) { return s[i].data.civilian()->base.route->steps.size(); }

TEST(ObjectStore, NewStoreWalksInFullThenKeepsTheListUpToDate) {
  ObjectStore s = store_of({Class::Lieutenant, Class::Hood, Class::Lieutenant, Class::Gang});
  EXPECT_TRUE(s.all_touched());
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_TRUE(s.touched().empty());
  EXPECT_FALSE(s.all_touched());
  EXPECT_EQ(s.t1f_epoch(), s.epoch());

  // A slot turned into a T1F, written twice, is inserted once at its place;
  // a slot that stopped being one goes.
  s.at_mut(1).data = world_fx::blank(Class::Lieutenant);
  s.at_mut(1);
  s.at_mut(2).data = world_fx::blank(Class::Car);
  // The touched list keeps duplicates: it holds 1, 1, 2 here, and the query must still insert slot
  // 1 only once.
  EXPECT_EQ(s.touched().size(), 3u);
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(s.push(obj(Class::Lieutenant)), 4u);
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{0, 1, 4}));
}

// The list's version changes with its content only, and a copy's list
// never shares a version with its source's.
TEST(ObjectStore, ListVersionFollowsTheContent) {
  ObjectStore s = store_of({Class::Lieutenant, Class::Hood});
  s.t1f_indices();
  const auto first = s.t1f_version();
  // Neither write alters the list: slot 0 stays a Lieutenant, and slot 1 goes from Hood to Car, so
  // the result is {0} before and after.
  s.at_mut(0);
  s.at_mut(1).data = world_fx::blank(Class::Car);
  (void)s.all_mut();  // a full walk that finds the same list
  s.t1f_indices();
  EXPECT_EQ(s.t1f_version(), first);
  s.at_mut(1).data = world_fx::blank(Class::Lieutenant);
  s.t1f_indices();
  const auto second = s.t1f_version();
  EXPECT_NE(second, first);
  // The copy's list has equal content, yet its version matches neither of the source's, so a
  // result cached by version cannot be taken for the other store's.
  ObjectStore copy = s;
  EXPECT_EQ(copy.t1f_indices(), s.t1f_indices());
  EXPECT_NE(copy.t1f_version(), second);
  EXPECT_NE(copy.t1f_version(), first);
}

TEST(ObjectStore, TouchedListOverflowsIntoAllTouched) {
  ObjectStore s = store_of({Class::Hood, Class::Lieutenant});
  s.t1f_indices();
  // Repeated writes to one slot are enough to fill the list, since duplicates are kept. Exactly
  // TOUCHED_LIMIT entries still fit.
  for (std::size_t i = 0; i < TOUCHED_LIMIT; ++i) s.at_mut(0);
  EXPECT_EQ(s.touched().size(), TOUCHED_LIMIT);
  EXPECT_FALSE(s.all_touched());
  // This write finds the list full: it is not recorded, but sets all_touched. It also changes the
  // slot's class, so the query below is right only if it walks in full.
  s.at_mut(0).data = world_fx::blank(Class::Lieutenant);
  EXPECT_EQ(s.touched().size(), TOUCHED_LIMIT);
  EXPECT_TRUE(s.all_touched());
  EXPECT_EQ(s.write_count(0), TOUCHED_LIMIT + 1);
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_FALSE(s.all_touched());
}

TEST(ObjectStore, CounterWrapTakesANewEpoch) {
  ObjectStore s = store_of({Class::Hood, Class::Car});
  // Two writes short of the wrap: the first gives 0xFFFFFFFF, the second 0.
  s.set_write_count(1, 0xFFFFFFFEu);
  auto e = s.epoch();
  s.at_mut(1);
  EXPECT_EQ(s.write_count(1), 0xFFFFFFFFu);
  EXPECT_EQ(s.epoch(), e);
  s.at_mut(1);
  EXPECT_EQ(s.write_count(1), 0u);
  EXPECT_NE(s.epoch(), e);
  // A stamp carries the epoch in its high 32 bits, and the wrapped counter leaves the low half
  // zero. Without the new epoch, slot 1 would repeat the stamp it had at count 0.
  EXPECT_EQ(s.stamp(1), std::uint64_t{s.epoch()} << 32);
  // A new epoch makes the next T1F query walk in full.
  s.at_mut(0).data = world_fx::blank(Class::Lieutenant);
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{0}));
}

// A touch run counts each slot as touch does, through the touched list's
// limit and a counter's wrap; a slot with pending goals or beyond the store
// is left to at_mut, uncounted.
TEST(ObjectStore, ATouchRunCountsAsTouchDoes) {
  ObjectStore by_touch = store_of({Class::Actor, Class::Hood, Class::Actor});
  by_touch.t1f_indices();  // an empty touched list
  // Sixteen writes bring this counter round to 0, so the loop crosses the wrap on slot 2.
  by_touch.set_write_count(2, 0xFFFFFFF0u);
  // Copied before pend, because copying flushes pending goals into the copy; each store then gets
  // its own entry. The copy also starts with all_touched set, hence its own query.
  ObjectStore by_run = by_touch;
  by_run.t1f_indices();
  pend(by_touch, 1);
  pend(by_run, 1);
  const auto epochs = std::pair{by_touch.epoch(), by_run.epoch()};
  ObjectStore::TouchRun run(by_run);
  for (std::size_t n = 0; n < TOUCHED_LIMIT + 8; ++n) {
    // Slots come as 2, 0, 2, 2, 0, 2, so the order of the touched list is compared as well as the
    // counts.
    const std::size_t i = n % 3 == 1 ? 0 : 2;
    by_touch.touch(i);
    ASSERT_EQ(run.touch(i), &by_run[i]);
  }
  EXPECT_EQ(run.touch(1), nullptr);
  EXPECT_EQ(run.touch(3), nullptr);
  EXPECT_EQ(run.get(3), nullptr);
  EXPECT_EQ(by_run.write_count(1), by_touch.write_count(1));
  for (std::size_t i : {0, 2}) EXPECT_EQ(by_run.write_count(i), by_touch.write_count(i)) << i;
  EXPECT_TRUE(std::ranges::equal(by_run.touched(), by_touch.touched()));
  EXPECT_EQ(by_run.touched().size(), TOUCHED_LIMIT);
  EXPECT_TRUE(by_run.all_touched());
  EXPECT_NE(by_touch.epoch(), epochs.first);
  EXPECT_NE(by_run.epoch(), epochs.second);
  EXPECT_TRUE(by_run.goal_cache().pending(1));
}

TEST(ObjectStore, WriteCountersGrowToTheWrittenSlot) {
  ObjectStore s;
  EXPECT_EQ(s.push(obj(Class::Car)), 0u);
  EXPECT_EQ(s.push(obj(Class::Car)), 1u);
  EXPECT_EQ(s.writes().size(), 2u);
  EXPECT_EQ(s.write_count(1), 1u);
  // Unlike at_mut, get_mut answers null beyond the end, and the attempt leaves the touched list at
  // the two pushes.
  EXPECT_EQ(s.get_mut(2), nullptr);
  EXPECT_EQ(s.touched().size(), 2u);
}

TEST(ObjectStoreDeathTest, AccessOutOfRangeStops) {
  ObjectStore s = store_of({Class::Car, Class::Car});
  EXPECT_DEATH(s.at_mut(2), "object 2 out of range \\(2\\)");
  // Both indices are in range here, so only a != b can fail. The next call has distinct indices
  // and fails on the range; its pattern matches just the start of the same message.
  EXPECT_DEATH(s.pair_mut(1, 1), "assertion failed: a != b && a < self.v.len\\(\\) && b < self.v.len\\(\\)");
  EXPECT_DEATH(s.pair_mut(0, 2), "assertion failed: a != b");
}

TEST(ObjectStore, SingleWritesFlushTheirSlotFirst) {
  ObjectStore s = store_of({Class::Hood, Class::Civilian, Class::Accountant, Class::Gang});
  written_already(s, 2);
  pend(s, 1);
  pend(s, 2);
  pend(s, 3);
  s.at_mut(0);  // nothing pending there
  EXPECT_EQ(marks(s, 0), 0u);
  EXPECT_EQ(s.goal_cache().stats.flush_one, 0u);
  // Flushes both slots of the pair and leaves slot 3 pending. Slot 2 already held its steps, so
  // flush_one rises by 2 but flush_one_changed by 1. The slots are touched in argument order,
  // which puts 1 last.
  auto [b, a] = s.pair_mut(2, 1);
  (void)a;
  (void)b;
  EXPECT_EQ(marks(s, 1), 1u);
  EXPECT_EQ(marks(s, 3), 0u);
  EXPECT_EQ(s.touched().back(), 1u);
  s.get_mut(1);  // already flushed
  const auto& t = s.goal_cache();
  EXPECT_EQ(t.live, 1u);
  EXPECT_EQ(t.stats.flush_one, 2u);
  EXPECT_EQ(t.stats.flush_one_changed, 1u);
  EXPECT_EQ(t.stats.flush_all, 0u);
}

TEST(ObjectStore, BulkAccessFlushesInSlotOrderOnce) {
  ObjectStore s = store_of({Class::Hood, Class::Civilian, Class::Accountant});
  pend(s, 2);
  pend(s, 0);
  pend(s, 5);  // beyond the store: cleared, not written
  auto counts = std::vector<std::uint32_t>(s.writes().begin(), s.writes().end());
  auto e = s.epoch();
  // Clears all_touched, so that finding it set further down is the work of iter_mut.
  s.t1f_indices();
  auto all = s.iter_mut();
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(marks(s, 0), 1u);
  EXPECT_EQ(marks(s, 1), 0u);
  EXPECT_EQ(marks(s, 2), 1u);
  EXPECT_EQ(s.goal_cache().live, 0u);
  // Slot 5 counts as flushed though it has no record to write, so three entries give only two
  // changes.
  EXPECT_EQ(s.goal_cache().stats.flush_all, 3u);
  EXPECT_EQ(s.goal_cache().stats.flush_all_changed, 2u);
  EXPECT_NE(s.epoch(), e);
  EXPECT_TRUE(s.all_touched());
  // Bulk access leaves the single counters alone; the new epoch is what marks every slot as
  // possibly written.
  EXPECT_EQ(std::vector<std::uint32_t>(s.writes().begin(), s.writes().end()), counts);
  s.flush_all();
  s.all_mut();
  EXPECT_EQ(s.goal_cache().stats.flush_all, 3u);  // nothing left to flush
  EXPECT_EQ(marks(s, 0), 1u);
}

TEST(ObjectStore, CopiesCarryPendingGoalsAndCompareFlushed) {
  ObjectStore s = store_of({Class::Hood, Class::Civilian});
  pend(s, 1);
  ObjectStore c = s;
  EXPECT_EQ(marks(c, 1), 1u);
  EXPECT_EQ(marks(s, 1), 0u);  // the source keeps its pending entry
  EXPECT_EQ(s.goal_cache().live, 1u);
  EXPECT_EQ(c.goal_cache().live, 0u);
  EXPECT_NE(c.epoch(), s.epoch());
  EXPECT_TRUE(c.all_touched());
  EXPECT_EQ(std::vector<std::uint32_t>(c.writes().begin(), c.writes().end()),
            std::vector<std::uint32_t>(s.writes().begin(), s.writes().end()));
  // The records differ at this moment, slot 1 having one step in c and none in s, so equality has
  // to take the pending goals into account.
  EXPECT_TRUE(s == c);
  EXPECT_EQ(ObjectStore(s).epoch() == ObjectStore(s).epoch(), false);
  c.at_mut(0).data.entity()->kind = 3;
  EXPECT_FALSE(s == c);
  // into_vec flushes first.
  auto v = std::move(s).into_vec();
  EXPECT_EQ(v[1].data.civilian()->base.route->steps.size(), 1u);
}

TEST(ObjectStore, T1fSelfCheckPassesOverIncrementalUpdates) {
  // While this is in force, the query checks its patched list against a full walk and stops on a
  // difference.
  sim::core::EnvCell::Force on(sim::world::IDX_VERIFY, true);
  ObjectStore s = store_of({Class::Lieutenant, Class::Hood, Class::Lieutenant});
  s.t1f_indices();
  s.at_mut(1).data = world_fx::blank(Class::Lieutenant);
  s.at_mut(0).data = world_fx::blank(Class::Hood);
  s.push(obj(Class::Lieutenant));
  EXPECT_EQ(s.t1f_indices(), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(ObjectStoreDeathTest, T1fSelfCheckCatchesAWriteBehindTheStore) {
  sim::core::EnvCell::Force on(sim::world::IDX_VERIFY, true);
  ObjectStore s = store_of({Class::Lieutenant, Class::Hood});
  s.t1f_indices();
  const_cast<Object&>(s[1]).data = world_fx::blank(Class::Lieutenant);  // no write access: not touched
  // The left side is the cached list, which never heard of slot 1; the right side is the full
  // walk.
  EXPECT_DEATH(s.t1f_indices(),
               "assertion `left == right` failed: t1f_indices differs from the full walk\n  left: \\[0\\]\n right: "
               "\\[0, 1\\]");
}

}  // namespace
