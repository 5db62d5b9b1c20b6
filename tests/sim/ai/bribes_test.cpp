/*
 * Checks three goals of a gang's AI: the bribe, the hit on a rival boss and the attack on a
 * rival's accountant. Each comes in two halves, one that builds an input struct from the world and
 * one that takes such a struct and decides, so a decision can be tried on hand-made input. In the
 * results 1 means the goal goes on, 2 that it is done and 0 that it failed. Seen answers for the
 * child goals with the status set for their kind, and the tests then compare the children kept,
 * the waiting mark and the kill order.
 */
#include "sim/ai/bribes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ai_fx.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace br = sim::ai::bribes;
namespace city = formats::save::city;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjData;
using ai_fx::ObjId;
using ai_fx::Owner;
using sim::ai::routines::AccountsInput;
using sim::ai::routines::BribeInput;
using sim::ai::routines::HitBossInput;
using sim::ai::routines::KillTarget;
using sim::world::Pos;

using Seen = ai_fx::StatusSeen;
using ai_fx::children;

TEST(BribeGoal, InputFromTheWorld) {
  ai_fx::Gangs f;
  const ObjId cop = f.w.add_object(Class::Policeman, world_fx::blank(Class::Policeman));
  const ObjId car = f.ids.car;  // type 0: not an official
  const ObjId dead = f.w.add_object(Class::Policeman, world_fx::blank(Class::Policeman));
  f.w.dead.insert(dead);
  // Id 0, a dead official and an id equal to the size of the object list must each give the
  // default input, which the table below treats as not valid.
  for (const ObjId gone : {ObjId{0}, dead, ObjId(f.w.objects.size())})
    EXPECT_EQ(br::bribe_input(f.w, 0, gone), BribeInput{});
  EXPECT_EQ(br::bribe_input(f.w, 0, cop), (BribeInput{true, 0, 17, false}));  // no lawyer: no price
  (void)f.w.add_object(Class::Lawyer, ObjData(ai_fx::p::Type1B{}), Owner{f.ids.gang, "t1b"});
  // Taking the price from the lawyer orders ties the two together without a fixed sum. The lawyer
  // has to be in the gang by now; without one the price was 0 and the last field false.
  const std::int32_t price = sim::orders::lawyer::bribe_price(f.w, cop, 0);
  EXPECT_EQ(br::bribe_input(f.w, 0, cop), (BribeInput{true, price, 17, true}));
  // A car is valid too, but its price stays 0 even with a lawyer at hand. Price 0 together with
  // true is how bribe() tells a target that is no official.
  EXPECT_EQ(br::bribe_input(f.w, 0, car), (BribeInput{true, 0, sim::ai::world_services::type_code(Class::Car), true}));
}

TEST(BribeGoal, PayAskForMoneyOrForALawyer) {
  struct Row {
    const char* name;
    BribeInput in;
    std::int32_t allowance;
    bool lawyer_goal;  // a goal 39 already in the tree
    std::int32_t child_status;
    std::int32_t result;
    std::int32_t allowance_after;
    bool paid, acted;
    std::vector<std::pair<std::uint8_t, std::int32_t>> kept;
  };
  // A price must be below the allowance to be paid: 899 of 900 is paid and leaves 1, while 900 of
  // 900 is not and raises goal 1 for 900. Without a lawyer goal 39 is raised, unless the tree
  // holds one already.
  const std::vector<Row> rows = {
      {"not valid", {}, 900, false, 1, 0, 900, false, false, {}},
      {"not an official", {true, 0, 7, true}, 900, false, 1, 2, 900, false, true, {}},
      {"paid", {true, 899, 17, true}, 900, false, 1, 2, 1, true, true, {}},
      {"a price equal to the allowance", {true, 900, 33, true}, 900, false, 1, 1, 900, false, true, {{1, 900}}},
      {"money asked and done", {true, 950, 21, true}, 900, false, 2, 1, 900, false, false, {}},
      {"money that fails", {true, 950, 21, true}, 900, false, 0, 2, 900, false, true, {}},
      {"no lawyer", {true, 0, 32, false}, 900, false, 1, 1, 900, false, true, {{39, 0}}},
      {"no lawyer, one asked for", {true, 0, 18, false}, 900, true, 1, 2, 900, false, true, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    // Both goals that bribe() can raise get the same status, so a row needs one number whichever
    // it raises.
    seen.status = {{1, row.child_status}, {39, row.child_status}};
    GoalTree tree;
    if (row.lawyer_goal) (void)tree.new_node(39);
    GoalNode node = tree.new_node(36);
    std::int32_t allowance = row.allowance;
    bool paid = false;
    EXPECT_EQ(br::bribe(tree, node, row.in, allowance, paid, seen), row.result);
    EXPECT_EQ(allowance, row.allowance_after);
    EXPECT_EQ(paid, row.paid);
    EXPECT_EQ(node.waiting, row.acted);
    EXPECT_EQ(children(node), row.kept);
    // The tree's count has to match the children kept: a money goal that was done or failed at
    // once must not stay counted.
    EXPECT_EQ(tree.counts[1], row.kept.empty() || row.kept[0].first != 1 ? 0 : 1);
  }
}

// Rival slot 1's headquarters (7, 2) made a building of the given tile kind and body.
void hq_tile(ai_fx::Gangs& f, std::uint8_t kind, bool building, std::uint8_t bits) {
  auto* b = f.w.game.city.blocks.get_mut(1);
  // Tile (7, 2) lies in block 7 / 5 = 1, at column 7 % 5 = 2 and row 2, hence index 2 * 5 + 2 =
  // 12.
  auto& t = b->tiles[2 * 5 + 2];
  t.kind = kind;
  if (building) {
    city::body::Kind2 k;
    k.building.bits_28 = bits;
    t.body = k;
  }
}

TEST(HitBoss, InputAndDecision) {
  struct Row {
    const char* name;
    std::uint8_t kind;
    bool building;
    std::uint8_t bits;
    bool known;
  };
  // The place counts as known to slot 0 when the tile is of kind 2, has a building body and has
  // bit 0 set in it. Each row after the first breaks one of the three.
  const std::vector<Row> rows = {
      {"known", 2, true, 0x01, true},
      {"another gang's bit", 2, true, 0x02, false},
      {"not a kind-2 tile", 1, true, 0x01, false},
      {"no building body", 2, false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row, because hq_tile leaves the old body in place when building is
    // false.
    ai_fx::Gangs f;
    f.gang().stance.v[1] = 3;
    hq_tile(f, row.kind, row.building, row.bits);
    const HitBossInput in = br::hit_boss_input(f.w, 0, 1);
    EXPECT_EQ(in, (HitBossInput{Pos::at(7, 2, 48, 48), 3, true, row.known}));
    const auto r = br::hit_boss(in, f.rival1);
    EXPECT_EQ(r.status, row.known ? 2 : 0);
    if (row.known)
      EXPECT_EQ(r.kill, (KillTarget{f.rival1, Pos::at(7, 2, 48, 48), 4}));
    else
      EXPECT_FALSE(r.kill);
  }
  ai_fx::Gangs f;
  hq_tile(f, 2, true, 0x01);
  // Stances 3 and 4 order the kill and 5 does not, so a plain lower bound would be wrong here.
  for (const std::uint8_t stance : {0, 1, 2, 3, 4, 5}) {
    f.gang().stance.v[1] = stance;
    const auto r = br::hit_boss(br::hit_boss_input(f.w, 0, 1), f.rival1);
    EXPECT_EQ(r.kill.has_value(), stance == 3 || stance == 4) << int{stance};
  }
  // A gang out of play and a slot past the gang columns both give the default input, which ends
  // the goal with 2 instead of failing it with 0.
  f.w.week_state.alive[1] = 0;
  EXPECT_EQ(br::hit_boss_input(f.w, 0, 1), HitBossInput{});
  EXPECT_EQ(br::hit_boss_input(f.w, 0, 3), HitBossInput{});  // three gang columns
  const auto r = br::hit_boss(HitBossInput{}, f.rival1);
  EXPECT_EQ(r.status, 2);
  EXPECT_FALSE(r.kill);
}

TEST(AttackAccounts, InputFromTheWorld) {
  ai_fx::Gangs f;
  EXPECT_EQ(br::attack_accounts_input(f.w, 1), (AccountsInput{false, 0, 0, 0, true, false}));
  ai_fx::p::Type1A a;
  // The input takes just the tile (12, 3) from this position; the kill order in the next test aims
  // at the centre of that tile.
  a.base.base.base.base.base.pos = {12, 3, 10, 20};
  const ObjId acc = f.w.add_object(Class::Accountant, ObjData(a), Owner{f.rival1, "t1a"});
  f.w.lists.fbi = f.w.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
  EXPECT_EQ(br::attack_accounts_input(f.w, 1), (AccountsInput{true, acc, 12, 3, true, true}));
  EXPECT_EQ(br::attack_accounts_input(f.w, 3), AccountsInput{});
}

TEST(AttackAccounts, LegalBusinessesThenTheAccountant) {
  struct Row {
    const char* name;
    AccountsInput in;
    std::int32_t child_status;
    bool held;  // a child already under the node
    std::int32_t result;
    bool kill, acted;
    std::vector<std::uint8_t> kinds;
  };
  const AccountsInput both{true, 55, 12, 3, true, true};
  const AccountsInput no_fbi{true, 55, 12, 3, true, false};
  const AccountsInput unknown{false, 0, 0, 0, true, true};
  // With the FBI there, a known accountant is hit whatever goal 57 returns. Without the FBI there
  // is neither goal 57 nor a kill, although accountant 55 is known, and only a child already held
  // keeps the result at 1.
  const std::vector<Row> rows = {
      {"goal 57 runs, accountant hit", both, 1, false, 1, true, true, {57}},
      {"goal 57 done, accountant hit", both, 2, false, 2, true, true, {}},
      {"goal 57 fails, accountant hit", both, 0, false, 2, true, true, {}},
      {"no FBI", no_fbi, 1, false, 0, false, false, {}},
      {"no FBI, a child held", no_fbi, 1, true, 1, false, true, {41}},
      {"no accountant, goal 57 done", unknown, 2, false, 2, false, true, {}},
      {"no accountant, goal 57 fails", unknown, 0, false, 0, false, false, {}},
      {"not valid", AccountsInput{}, 1, false, 0, false, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Seen seen;
    seen.status[57] = row.child_status;
    GoalTree tree;
    GoalNode node = tree.new_node(58);
    // Word 0 is the rival's slot. Goal 57 must be handed the same slot, which is the {57, 1}
    // checked at the end.
    node.set_word(0, 1);
    if (row.held) node.children.push_back(tree.new_node(41));
    const auto r = br::attack_accounts(tree, node, row.in, seen);
    EXPECT_EQ(r.status, row.result);
    EXPECT_EQ(r.kill.has_value(), row.kill);
    if (r.kill) {
      EXPECT_EQ(*r.kill, (KillTarget{55, Pos::centre(12, 3), std::nullopt}));
    }
    EXPECT_EQ(node.waiting, row.acted);
    std::vector<std::uint8_t> kinds;
    for (const auto& c : node.children) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, row.kinds);
    if (row.in.fbi && row.in.valid) {
      EXPECT_EQ(seen.ran, (std::vector<std::pair<std::uint8_t, std::int32_t>>{{57, 1}}));
    }
  }
}

}  // namespace
