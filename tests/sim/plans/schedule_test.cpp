/*
 * Places plans of a known length in a lieutenant's 24-hour slots and checks the result code, the
 * hour cells, the plans left over and the random draws used. The arena owns the plans, while the
 * list and the hour cells refer to them by index; a placed plan leaves the list. In these cases 0
 * means all were placed, -1 that a plan did not fit in time, and -2 that no slot had room to
 * start.
 */
#include "sim/plans/schedule.hpp"

#include <gtest/gtest.h>

#include "sim/plans/checks.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans;
using plans_fx::draws_between;

// Plans of kind 2 (no draws for their end): their time is the table's base
// time of kind 2, whatever the start.
struct Fx : plans_fx::Checking {
  // The time is set before the first env() call, which builds the check environment over the
  // world.
  explicit Fx(std::int32_t time) { w.tables.crime_types[2].value1 = time; }
  Lt lt;
  Arena arena;
  // Returns the plan's index in the arena, not its id. Calls inside a braced list run from left to
  // right, so the first plan gets index 0.
  std::size_t add(std::uint8_t men, std::int32_t id) {
    Plan p = Plan::make(2, Pos::centre(1, 1));
    p.men = men;
    p.id = id;
    arena.plans.push_back(p);
    arena.base = arena.plans.size();
    return arena.plans.size() - 1;
  }
  void slots(std::size_t n) { lt.slots.assign(n, Slot{}); }
};

std::vector<std::optional<std::size_t>> hours_of(const Slot& s) { return {s.hours.begin(), s.hours.end()}; }

TEST(Schedule, WithoutSlots) {
  Fx fx(5600);
  std::vector<std::size_t> list;
  // An empty list succeeds even without slots; one waiting plan turns that into -2.
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), 0);
  list = {fx.add(1, 1)};
  const auto before = fx.w.rng;
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), -2);
  EXPECT_EQ(fx.w.rng, before);  // one plan is sorted without a draw
}

TEST(Schedule, TwoHalfWeekPlansFillOneSlot) {
  Fx fx(5600);  // 12 hours each
  fx.slots(1);
  std::vector<std::size_t> list{fx.add(1, 1), fx.add(1, 2)};
  const auto before = fx.w.rng;
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), 0);
  EXPECT_TRUE(list.empty());
  const auto hours = hours_of(fx.lt.slots[0]);
  for (std::size_t h = 0; h < 24; ++h) ASSERT_TRUE(hours[h].has_value()) << h;
  EXPECT_NE(hours[0], hours[12]);
  for (std::size_t h = 1; h < 12; ++h) EXPECT_EQ(hours[h], hours[0]);
  for (std::size_t h = 13; h < 24; ++h) EXPECT_EQ(hours[h], hours[12]);
  EXPECT_EQ(fx.arena.plans[0].hours, 12);
  // The first sort, a fit sort at hour 0 over two plans; at hour 12 one plan is left.
  EXPECT_EQ(draws_between(before, fx.w.rng), 2);
}

TEST(Schedule, APlanPastTheLastHourFailsOnTimeAndKeepsItsCells) {
  Fx fx(12400);  // 25 hours
  fx.slots(1);
  std::vector<std::size_t> list{fx.add(1, 1)};
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), -1);
  for (std::size_t h = 0; h < 24; ++h) EXPECT_EQ(fx.lt.slots[0].hours[h], 0u) << h;
}

TEST(Schedule, APlanThatWouldLeaveAnotherNoPlaceIsNotPlaced) {
  Fx fx(5600);
  fx.slots(1);
  // Three plans of 12 hours need 36 of the slot's 24, so one is placed and two stay in the list.
  std::vector<std::size_t> list{fx.add(1, 1), fx.add(1, 2), fx.add(1, 3)};
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), -1);
  EXPECT_EQ(list.size(), 2u);
}

TEST(Schedule, FullSlotsLeaveThePlansOver) {
  Fx fx(600);
  fx.slots(1);
  // No plan has index 9; the value only marks the cell as taken.
  for (auto& h : fx.lt.slots[0].hours) h = 9;
  std::vector<std::size_t> list{fx.add(1, 1), fx.add(1, 2)};
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), -2);
  EXPECT_EQ(list.size(), 2u);
}

TEST(Schedule, APlanWiderThanTheSlotsFailsOnTime) {
  Fx fx(600);
  fx.slots(2);
  std::vector<std::size_t> list{fx.add(3, 1)};
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), -1);
}

TEST(Schedule, WidePlansTakeNeighbouringSlotsAndTheRestFollows) {
  Fx fx(1400);  // 3 hours
  fx.slots(3);
  std::vector<std::size_t> list{fx.add(2, 1), fx.add(1, 2)};
  EXPECT_EQ(schedule(fx.lt, list, fx.arena, fx.env()), 0);
  // The two-man plan comes first (more men) and takes slots 0 and 1.
  for (std::size_t h = 0; h < 3; ++h) {
    EXPECT_EQ(fx.lt.slots[0].hours[h], 0u);
    EXPECT_EQ(fx.lt.slots[1].hours[h], 0u);
    EXPECT_EQ(fx.lt.slots[2].hours[h], 1u);
  }
  // Both plans last three hours, so hour 3 is the first free one.
  EXPECT_FALSE(fx.lt.slots[0].hours[3]);
}

}  // namespace
