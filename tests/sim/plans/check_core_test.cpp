/*
 * Runs check_core on hand-built plans and pins its result: a negative code for a failure,
 * otherwise 0 or the load. Each test fills the lt record and the arena of an Fx, calls run, and
 * then reads what the check left in the layout, the plans and lt. A recheck is more lenient than a
 * full check: it skips the money test and does not fail on plans that do not fit in time.
 */
#include "sim/plans/check_core.hpp"

#include <gtest/gtest.h>

#include "sim/plans/checks.hpp"
#include "sim/plans/plans_fx.hpp"

namespace {

using namespace sim::plans;
using plans_fx::draws_between;

struct Fx : plans_fx::Checking {
  Lt lt;
  Arena arena;
  Layout layout;
  Fx() {
    lt.start = lt.spot = Pos::centre(7, 7);
    lt.hoods = 4;
    lt.cash = 1000;
    lt.bombs_held = 1;
    lt.weapons = {1, 0, 0, 0, 0};
  }
  // Keeps arena.base equal to the number of plans; a test that pushes a plan itself has to set
  // base too. The result is an index because a later push_back can move the plans.
  std::size_t add(std::uint8_t kind, std::int32_t id, std::uint8_t men = 1, Pos target = Pos::centre(8, 8)) {
    Plan p = Plan::make(kind, target);
    p.men = men;
    p.id = id;
    arena.plans.push_back(p);
    arena.base = arena.plans.size();
    return arena.plans.size() - 1;
  }
  std::int32_t run(bool recheck = false) {
    return check_core::check_core(lt, arena, env(), layout, ExportFn{}, recheck);
  }
};

TEST(CheckCore, NoPlans) {
  Fx fx;
  const auto before = fx.w.rng;
  EXPECT_EQ(fx.run(), 0);
  EXPECT_EQ(fx.w.rng, before);
  // There is one slot more than hoods: 4 + 1.
  EXPECT_EQ(fx.layout.slots.size(), 5u);
  EXPECT_TRUE(fx.lt.slots.empty());
  EXPECT_EQ(fx.lt.load, 0u);
  EXPECT_EQ(fx.layout.start, Pos::centre(7, 7));
}

TEST(CheckCore, BombsMoneyWeaponsAndMen) {
  for (bool recheck : {false, true}) {
    Fx fx;
    fx.add(25, 1);
    fx.add(25, 2);
    // Two bomb plans need two bombs and one is held; unlike the money test, this one also fails a
    // recheck.
    EXPECT_EQ(fx.run(recheck), -6) << recheck;
    EXPECT_EQ(fx.lt.bombs_counted, 1u);
  }
  Fx money;
  money.add(6, 1);
  money.arena.plans[0].money = 600;
  money.add(9, 2);
  money.arena.plans[1].money = 500;
  // 600 + 500 = 1100 is more than the 1000 in cash.
  EXPECT_EQ(money.run(), -7);
  EXPECT_EQ(money.run(true), 0);  // a recheck does not count money
  Fx weapons;
  weapons.add(26, 1, 2);
  EXPECT_EQ(weapons.run(), -12);
  weapons.lt.no_weapon_check = true;
  EXPECT_GE(weapons.run(), 0);
  Fx nobody;
  nobody.add(25, 1, 0);
  EXPECT_EQ(nobody.run(), -2);
  Fx crowd;
  crowd.lt.hoods = 1;
  crowd.add(0, 1, 3, Pos::centre(50, 7));  // a whole week: three men
  // One hood gives two slots, too few for three men.
  EXPECT_EQ(crowd.run(), -2);
}

TEST(CheckCore, ABankruptGangPassesTheMoneyTest) {
  // Cash is compared unsigned: a negative cash reads as a large one.
  Fx fx;
  // As an unsigned 32-bit number, -500 is 4294966796, far above the 900 the plan needs.
  fx.lt.cash = static_cast<std::uint32_t>(-500);
  fx.add(8, 1);
  fx.arena.plans[0].money = 900;
  EXPECT_GE(fx.run(), 0);
  EXPECT_EQ(fx.lt.money_own, 900u);
}

TEST(CheckCore, TimeInFullChecksAndRechecks) {
  Fx far;
  far.add(0, 1, 1, Pos::centre(7 + 251, 7));
  EXPECT_EQ(far.run(), -1);
  Fx again;
  again.add(0, 1, 1, Pos::centre(7 + 251, 7));
  EXPECT_EQ(again.run(true), 0);
  EXPECT_EQ(again.layout.timed[2], (std::vector<std::size_t>{}));  // placed for one hour

  Fx week;
  week.add(0, 1, 2, Pos::centre(17, 7));
  const std::int32_t load = week.run();
  EXPECT_EQ(week.layout.whole_week, (std::vector<std::size_t>{0}));
  EXPECT_EQ(week.layout.slots.size(), 3u);  // 4 - 2 + 1
  // The load is filled hours * 12000 / all slot hours: 48 * 12000 / 120 = 4800. The divisor uses
  // all 5 slots, including the two taken for the whole week.
  EXPECT_EQ(load, static_cast<std::int32_t>(2 * 24 * 12000 / (5 * 24)));
}

TEST(CheckCore, GroupsByKeyCarsAndMembers) {
  Fx fx;
  fx.lt.cars = 1;
  for (auto [id, key] : {std::pair{1, 5u}, {2, 3u}, {3, 5u}}) {
    const std::size_t u = fx.add(25, id);
    fx.arena.plans[u].group = GroupKey{key, true};
  }
  // Each of the three plans counts a bomb, so the one held by default would end the run with -6
  // before the groups could be checked.
  fx.lt.bombs_held = 3;
  EXPECT_GE(fx.run(), 0);
  ASSERT_EQ(fx.layout.groups.size(), 2u);
  // Groups are ordered by key, not by plan: key 3 comes first and holds plan 1, and key 5 holds
  // plans 0 and 2. The only car goes to the first group, which leaves none for the second or for
  // lt.
  EXPECT_EQ(fx.layout.groups[0], (std::vector<std::size_t>{1}));
  EXPECT_EQ(fx.layout.groups[1].size(), 2u);
  EXPECT_EQ(fx.arena.plans[1].car, 0u);
  EXPECT_FALSE(fx.arena.plans[0].car);
  EXPECT_FALSE(fx.lt.has_car);

  Fx foreign;
  foreign.add(25, 1);
  foreign.arena.plans[0].group = GroupKey{7, false};
  EXPECT_EQ(foreign.run(), -4);
}

TEST(CheckCore, TimedListsByFlagsAndTheLoad) {
  Fx fx;
  fx.w.tables.crime_types[2].value1 = 2400;  // 5 hours
  // The four values are the combinations of the bits 0x002 and 0x100, by which plans are sorted
  // into the timed lists. Scheduling empties those lists, so the plans are found in order and in
  // the slot hours instead.
  for (auto [id, flags] : {std::pair{1, std::uint16_t{0x002}}, {2, std::uint16_t{0x102}}, {3, std::uint16_t{0}},
                           {4, std::uint16_t{0x100}}}) {
    const std::size_t u = fx.add(2, id);
    fx.arena.plans[u].flags = flags;
  }
  const std::int32_t load = fx.run();
  for (std::size_t list = 0; list < 4; ++list) EXPECT_TRUE(fx.layout.timed[list].empty()) << list;
  std::uint32_t filled = 0;
  for (const auto& s : fx.layout.slots)
    for (const auto& h : s.hours) filled += h.has_value();
  EXPECT_EQ(filled, 4u * fx.arena.plans[0].hours);
  EXPECT_EQ(load, static_cast<std::int32_t>(filled * 12000 / (5 * 24)));
  EXPECT_EQ(fx.layout.order.size(), 4u);
}

TEST(CheckCore, ARecheckEmptiesAFailingListAndSchedulesTheRest) {
  Fx fx;
  fx.lt.hoods = 1;  // two slots
  fx.w.tables.crime_types[2].value1 = 12400;  // 25 hours: cannot be placed
  fx.arena.plans.push_back(Plan::make(2, Pos::centre(8, 8)));
  fx.arena.plans[0].men = 1;
  fx.arena.plans[0].id = 1;
  fx.arena.plans[0].flags = 0x002;  // list 0
  fx.add(25, 2);                     // list 2
  fx.arena.base = 2;
  EXPECT_EQ(fx.run(true), 0);
  EXPECT_TRUE(fx.layout.timed[0].empty());
  EXPECT_TRUE(fx.layout.timed[2].empty());
  // The failed plan's cells stay; the other list's plan takes the next slot.
  EXPECT_EQ(fx.layout.slots[0].hours[23], 0u);
  EXPECT_EQ(fx.layout.slots[1].hours[0], 1u);
}

}  // namespace
