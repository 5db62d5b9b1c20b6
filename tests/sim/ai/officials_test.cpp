#include "sim/ai/officials.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/law/election_week.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace of = sim::ai::officials;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using sim::core::rng::GameRng;

using Seen = ai_fx::ValuesSeen;
using ai_fx::kinds;

TEST(OfficialsGoal, ChiefAttitudeAndLevel) {
  struct Row {
    const char* name;
    std::optional<std::vector<std::int32_t>> attitudes;
    std::uint8_t level;
    std::vector<std::uint8_t> children;
  };
  // Goal 38 needs two things at once: a d of at least 1 in these rows and three other attitudes
  // below the gang's own. {1, -5, -6, 7} fails on the count, as 7 is higher, and {-1, -5, -6, -7}
  // fails on the sign although all three are lower. The row with 200 passes without any lower
  // attitude, on its larger d and level 0.
  const std::vector<Row> rows = {
      {"no police chief", std::nullopt, 1, {34}},
      {"d = 136 though liked least", std::vector<std::int32_t>{200, 250, 240, 230}, 0, {38, 34, 32}},
      {"d = 1 with three below", std::vector<std::int32_t>{1, -5, -6, -7}, 1, {38, 34, 32}},
      {"d = 1 with two below", std::vector<std::int32_t>{1, -5, -6, 7}, 1, {34, 32}},
      {"a negative d", std::vector<std::int32_t>{-1, -5, -6, -7}, 1, {34, 32}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sim::ai::routines::OfficialsInput in{row.attitudes, 0, row.level};
    Seen seen;
    GoalTree tree;
    GoalNode node = tree.new_node(31);
    node.waiting = true;
    EXPECT_EQ(of::officials(tree, node, in, seen), 1);
    EXPECT_EQ(kinds(node), row.children);
    EXPECT_FALSE(node.waiting);
    EXPECT_TRUE(node.always_run);
    // Run again: the goals it holds are not asked for twice.
    seen.ran.clear();
    EXPECT_EQ(of::officials(tree, node, in, seen), 1);
    EXPECT_TRUE(seen.ran.empty());
  }
  // A child that is done at once is not kept.
  Seen done;
  // Status 2 makes the child finish during the call. The goal still returns 1, unlike fbi below,
  // which hands its child's status on as its own result.
  done.status = 2;
  GoalTree tree;
  GoalNode node = tree.new_node(31);
  EXPECT_EQ(of::officials(tree, node, {std::nullopt, 0, 0}, done), 1);
  EXPECT_TRUE(node.children.empty());
}

TEST(FbiGoal, SuspicionAndAccountant) {
  struct Row {
    const char* name;
    bool known;
    std::int32_t suspicion;
    bool accountant;
    std::int32_t child_status;
    std::int32_t result;
    std::vector<std::uint8_t> ran;
    std::vector<std::uint8_t> children;
  };
  // With no suspicion or no FBI head the goal fails before any child runs. Otherwise the
  // accountant decides between goal 3 and goal 53. The ran column is checked apart from children
  // because a child that is done or failed has run but is not kept.
  const std::vector<Row> rows = {
      {"no suspicion", true, 0, true, 1, 0, {}, {}},
      {"no FBI head", false, 5, true, 1, 0, {}, {}},
      {"a legal buy with an accountant", true, 5, true, 1, 1, {3}, {3}},
      {"an accountant first", true, 5, false, 1, 1, {53}, {53}},
      {"the child is done", true, 5, false, 2, 2, {53}, {}},
      {"the child failed", true, 5, false, 0, 0, {53}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    seen.status = row.child_status;
    GoalTree tree;
    GoalNode node = tree.new_node(32);
    EXPECT_EQ(of::fbi(tree, node, row.known, row.suspicion, row.accountant, seen), row.result);
    std::vector<std::uint8_t> ran;
    for (const auto& [k, v] : seen.ran) ran.push_back(k);
    EXPECT_EQ(ran, row.ran);
    EXPECT_EQ(kinds(node), row.children);
  }
}

TEST(FbiGoal, SuspicionIsTheHeadsWordOfTheSlot) {
  ai_fx::Gangs g;  // three gangs: three columns
  EXPECT_EQ(of::fbi_suspicion(g.w, 0), std::nullopt);  // no FBI head
  g.w.lists.fbi = g.ids.car;
  EXPECT_EQ(of::fbi_suspicion(g.w, 0), std::nullopt);  // not the head's class
  g.w.lists.fbi = g.w.add_object(ai_fx::Class::FbiHead, world_fx::blank(ai_fx::Class::FbiHead));
  auto& table = g.w.obj_mut(*g.w.lists.fbi).data.get<ai_fx::Class::FbiHead>()->gang_suspicion;
  // Each slot's suspicion is a four-byte word, lowest byte first, starting at byte 4 * slot.
  // Filling the bytes with 1, 2, 3 and so on makes a wrong offset or byte order show: slot 1
  // covers bytes 4 to 7 and reads 0x08070605. Byte 11 is the top byte of slot 2, so 0x80 there
  // sets the sign.
  for (std::size_t i = 0; i < table.v.size(); ++i) table.v[i] = static_cast<std::uint8_t>(i + 1);
  table.v[11] = 0x80;  // slot 2's word is negative
  struct Row {
    std::uint32_t slot;
    std::optional<std::int32_t> want;
  };
  for (const Row& r : {Row{0, 0x04030201}, Row{1, 0x08070605}, Row{2, static_cast<std::int32_t>(0x800B0A09u)},
                       Row{3, std::nullopt}}) {
    EXPECT_EQ(of::fbi_suspicion(g.w, r.slot), r.want) << r.slot;
  }
}

TEST(VehiclesGoal, PricesDrawsAndMoney) {
  struct Row {
    std::uint32_t allowance;
    std::size_t draws;
    bool short_of_money;
    std::uint32_t price;
  };
  // An allowance of 5000 covers both cars, so one draw chooses: odd for 5000, even for 3000. At
  // 4999 just the cheaper car fits and nothing is drawn. At 2999 neither fits, and the result
  // names 5000 as the sum to raise. The price of the first row is a filler, since the expected one
  // comes from the draw.
  for (const Row r : {Row{5000, 1, false, 0}, Row{4999, 0, false, 3000}, Row{2999, 0, true, 5000}}) {
    SCOPED_TRACE(r.allowance);
    ai_fx::Gangs f;
    auto& g = f.gang();
    g.ai_wants_car = 1;
    g.allowance = r.allowance;
    g.cash = 1000;  // below the price: it goes below 0 all the same
    // The copy must be taken before the call, so that its next value is the one the purchase will
    // draw.
    GameRng want{f.w.rng.state};
    std::uint32_t first = 0;
    for (std::size_t i = 0; i < r.draws; ++i) first = want.next();
    const auto cars = ai_fx::list(f.w, f.ids.gang, "vehicles").size();
    const std::uint64_t got = of::buy_vehicles_world(f.w, 0);
    const std::uint32_t price = r.draws ? ((first & 1) ? 5000u : 3000u) : r.price;
    // The result packs the price in the upper 32 bits, the car's type in bits 8 to 15 and the
    // shortage flag in bit 0.
    EXPECT_EQ(got >> 32, price);
    EXPECT_EQ((got & 1) != 0, r.short_of_money);
    if (r.short_of_money) {
      EXPECT_EQ(f.gang().cash, 1000u);
      EXPECT_EQ(ai_fx::list(f.w, f.ids.gang, "vehicles").size(), cars);
      EXPECT_EQ(f.w.rng.state, want.state);
    } else {
      // The subtraction is unsigned and wraps: 1000 - 3000 gives 4294965296, the 32-bit pattern of
      // -2000.
      EXPECT_EQ(f.gang().cash, 1000u - price);
      EXPECT_EQ(f.gang().allowance, r.allowance - price);
      EXPECT_EQ((got >> 8) & 0xFF, price == 5000u ? 1u : 0u);
      EXPECT_EQ(ai_fx::list(f.w, f.ids.gang, "vehicles").size(), cars + 1);
    }
  }
  ai_fx::Gangs none;
  EXPECT_EQ(of::buy_vehicles_world(none.w, 0), of::NO_CAR);
}

TEST(VehiclesGoal, Results) {
  Seen seen;
  GoalTree tree;
  GoalNode node = tree.new_node(46);
  EXPECT_EQ(of::buy_vehicles(tree, node, of::NO_CAR, seen), 0);
  EXPECT_EQ(of::buy_vehicles(tree, node, std::uint64_t{3000} << 32, seen), 2);
  // The shift binds before the |, so this is a price of 5000 with the shortage flag set. The goal
  // then asks for that sum through child goal 1 and waits.
  EXPECT_EQ(of::buy_vehicles(tree, node, std::uint64_t{5000} << 32 | 1, seen), 1);
  ASSERT_EQ(seen.ran.size(), 1u);
  EXPECT_EQ(seen.ran[0], (std::pair<std::uint8_t, std::int32_t>{1, 5000}));
  EXPECT_EQ(kinds(node), std::vector<std::uint8_t>{1});
  EXPECT_TRUE(node.waiting);
  seen.status = 0;
  GoalNode other = tree.new_node(46);
  EXPECT_EQ(of::buy_vehicles(tree, other, std::uint64_t{5000} << 32 | 1, seen), 0);
  EXPECT_TRUE(other.children.empty());
}

TEST(OfficialsGoal, ElectionsNoRace) {
  ai_fx::Gangs f;
  f.gang().running_for_mayor = 1;
  GoalTree tree;
  GoalNode node = tree.new_node(50);
  node.waiting = true;
  // With no race stored, the call settles the goal with 2 and clears the gang's candidacy. Once a
  // race is in week 2 it returns false and hands back the 7 it was given, leaving the candidacy
  // alone.
  EXPECT_EQ(of::elections_no_race(f.w, 0, node, 7), (std::pair<bool, std::uint8_t>{true, 2}));
  EXPECT_EQ(f.gang().running_for_mayor, 0);
  EXPECT_FALSE(node.waiting);
  sim::law::election_week::RaceState race;
  race.week = 2;
  sim::law::election_week::store(f.w, race);
  f.gang().running_for_mayor = 1;
  EXPECT_EQ(of::elections_no_race(f.w, 0, node, 7), (std::pair<bool, std::uint8_t>{false, 7}));
  EXPECT_EQ(f.gang().running_for_mayor, 1);
}

}  // namespace
