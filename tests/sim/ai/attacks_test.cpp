/*
 * Checks how a gang turns a planned attack into orders, against known businesses or against a
 * rival's protection area. A seed picked for its first draw steers the code into one strategy, and
 * the case tables then compare orders, return code and number of draws. Draws are counted because
 * one more or fewer would shift whatever uses the generator next. The Seen handlers stand in for
 * the rest of the turn, answering the child goal that gathers information and counting the orders
 * handed over. The last test runs the protection attack on a built world.
 */
#include "sim/ai/attacks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace at = sim::ai::attacks;
namespace bo = sim::ai::biz_order;
using ai_fx::BitGrid;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using sim::core::rng::GameRng;

// Handlers that answer every run with `status` and count what they see.
struct Seen : sim::ai::goal_tree::Handlers {
  std::int32_t status = 0;
  std::vector<std::uint8_t> ran;
  // Sum of the orders passed to biz_orders; since that call empties the vector, this is the one
  // place where their number survives.
  std::size_t converted = 0;
  int swaps = 0;
  std::int32_t run(GoalTree&, GoalNode& n) override {
    ran.push_back(n.kind);
    return status;
  }
  std::int32_t biz_orders(GoalNode&, std::vector<bo::BizOrder>& orders) override {
    converted += orders.size();
    // Taking the orders over means leaving the caller an empty vector, which the business test
    // checks on the returned orders.
    orders.clear();
    return 0;
  }
  // Counts the swaps without exchanging anything, so the draw counts concern the caller's
  // generator alone.
  void swap_rng(sim::core::rng::GameRng&) override { ++swaps; }
  void on_expand(const GoalNode&) override {}
  bool fix_ga13() override { return false; }
};

// A seed whose first draw is d modulo 10.
std::uint32_t seed_for(std::uint32_t d) {
  // Takes the first match from 1 upward and has no upper bound, so d has to be 0 to 9 or the
  // search does not end. It tries throwaway generators; the test builds its own from the returned
  // seed.
  for (std::uint32_t s = 1;; ++s)
    if (GameRng{s}.next() % 10 == d) return s;
}

std::vector<sim::ai::gang_intel::BizIntel> intel(std::size_t n, bool people = false, bool fronts = false) {
  std::vector<sim::ai::gang_intel::BizIntel> out;
  for (std::size_t i = 0; i < n; ++i) {
    sim::ai::gang_intel::BizIntel e;
    // A step of 5 puts each business in a block of its own, with its anchor one tile north.
    e.at = {static_cast<std::uint16_t>(6 + 5 * i), 7};
    e.tile.anchor = {static_cast<std::uint16_t>(6 + 5 * i), 6};
    e.tile.has_owner = people;
    e.tile.owner = 100 + static_cast<std::uint32_t>(i);
    e.tile.owner_pos = 3u | 4u << 16;
    if (fronts) {
      // The front names no owner, so a strategy aimed at people finds nobody there, while one
      // aimed at buildings gets a second target.
      e.front = sim::ai::gang_intel::BizTile{};
      e.front->linked = {1, 2};
      e.front->anchor = {1, 1};
    }
    out.push_back(e);
  }
  return out;
}

TEST(AttackBusiness, StrategiesOrdersAndTheInformationGoal) {
  std::vector<sim::ai::gang_intel::TilePos> forty;
  // More tiles than the 27 strikes expected, so running out of tiles is not what limits the count.
  for (std::uint16_t i = 0; i < 40; ++i) forty.emplace_back(i, 3);
  const at::BlockLookup lookup = [&](std::int32_t, std::int32_t) { return forty; };
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::size_t businesses;
    bool people, fronts;
    std::uint8_t stance;
    std::uint32_t seed;
    std::int32_t child;  // what the information goal answers
    std::int32_t code;
    std::size_t orders;
    int draws;
    std::vector<std::uint8_t> ran;
  };
  // Stance 0 spends no draw on choosing a strategy: its 27 draws all belong to the strikes.
  // Otherwise one draw modulo 10 chooses: 0 torches, 1 kills, 3 explores, 7 raids. Torch and raid
  // give two orders per business with a front, so 2 businesses make 4 and 3 make 6; kill gives one
  // per known person. The information goal, kind 29, runs in the rows with 0 or 2 businesses, not
  // in those with 3 or 4.
  const std::vector<Case> cases = {
      {"no intelligence: no strategy, the information goal kept", 55, 0, false, false, 0, 1, 1, 1, 0, 0, {29}},
      {"no intelligence, the information goal done", 55, 0, false, false, 0, 1, 2, 2, 0, 0, {29}},
      {"no intelligence, the information goal failed", 55, 0, false, false, 0, 1, 0, 0, 0, 0, {29}},
      {"stance 0: 27 position strikes, a draw each", 57, 3, false, false, 0, 1, 1, 2, 27, 27, {}},
      {"kill with no known person: no order, still marked", 55, 3, false, false, 3, seed_for(1), 1, 2, 0, 1, {}},
      {"kill with people and fronts without people", 55, 3, true, true, 3, seed_for(1), 1, 2, 3, 1, {}},
      {"torch with fronts", 55, 2, false, true, 3, seed_for(0), 2, 2, 4, 1, {29}},
      {"explore the blocks", 57, 4, false, false, 3, seed_for(3), 1, 2, 1, 1, {}},
      {"raid: the business and its front's anchor", 55, 3, false, true, 3, seed_for(7), 1, 2, 6, 1, {}},
  };
  for (const auto& c : cases) {
    GoalTree tree;
    GoalNode node = tree.new_node(c.kind);
    node.data[0] = 1;
    Seen h;
    h.status = c.child;
    auto list = intel(c.businesses, c.people, c.fronts);
    GameRng rng{c.seed};
    const auto r = at::attack_business(c.kind, tree, node, c.stance, list, rng, true, lookup, h);
    ASSERT_TRUE(r.orders) << c.name;
    EXPECT_TRUE(r.orders->empty()) << c.name;  // handed to the turn
    EXPECT_EQ(h.converted, c.orders) << c.name;
    EXPECT_EQ(r.status, c.code) << c.name;
    // Counts from a fresh generator with the same seed up to the used one, so it sees draws made
    // anywhere inside the call.
    EXPECT_EQ(street_fx::draws_between(GameRng{c.seed}, rng), c.draws) << c.name;
    EXPECT_EQ(h.ran, c.ran) << c.name;
    // One swap before the child goal runs and one after it; an odd count would mean the generators
    // were not put back.
    EXPECT_EQ(h.swaps, c.ran.empty() ? 0 : 2) << c.name;
    // Only an unfinished child, code 1, stays attached for a later turn. A done or failed one is
    // dropped, and the count of live goals of kind 29 has to fall with it.
    EXPECT_EQ(node.children.size(), c.code == 1 && !c.ran.empty() ? 1u : 0u) << c.name;
    if (!c.ran.empty()) {
      EXPECT_EQ(tree.counts[29], c.code == 1 ? 1 : 0) << c.name;
    }
  }
}

at::ProtInput input(std::uint8_t stance, std::uint8_t personality, std::initializer_list<std::pair<int, int>> cells = {}) {
  at::ProtInput in;
  in.area = ai_fx::tiles(40, 32, cells);
  in.stance = stance;
  in.personality = personality;
  return in;
}

TEST(ProtectionOrders, AreaStrikesRaidsPatrolsAndExtortion) {
  // Shifting x by 1000 makes an anchored position recognisable: a raid below 1000 would have used
  // the known position directly.
  const at::AnchorFn anchor = [](std::int32_t x, std::int32_t y) { return std::pair{x + 1000, y}; };
  int spots = 0;
  // Makes no draw itself, so the expected draws belong to the order code alone.
  const at::FreeSpot spot = [&](sim::world::Pos& p, GameRng&) {
    ++spots;
    p.x = static_cast<std::int16_t>(p.x + 1);
  };
  struct Case {
    const char* name;
    std::uint8_t stance, personality;
    std::uint32_t seed;
    std::size_t known;
    std::vector<std::uint8_t> forms;
    int draws;
    int spots;
    std::size_t known_left;
    bool marked;
  };
  const auto three = {std::pair{1, 1}, {1, 2}, {20, 20}, {30, 5}};  // (1, 2) falls with the strike on (1, 1)
  // Forms 0 to 3 are strike, raid, patrol and extortion. Area strikes take 1 draw for the strategy
  // and 1 per strike: four cells give three strikes, hence 4. Personality 3 goes through the same
  // draws and spot searches but emits nothing. Raids stop at 27, so 30 known positions leave 3 and
  // cost 1 + 27 draws. Area strikes are also the one strategy here that leaves the node unmarked.
  const std::vector<Case> cases = {
      {"no stance: extortion, no draw", 0, 0, 1, 5, {3}, 0, 0, 5, true},
      {"area strikes of personality 0", 3, 0, seed_for(0), 5, {0, 0, 0}, 4, 3, 5, false},
      {"personality 3: cells and draws but no strike", 3, 3, seed_for(0), 5, {}, 4, 3, 5, false},
      {"raids: at most 27 of 30", 3, 0, seed_for(4), 30, std::vector<std::uint8_t>(27, 1), 28, 0, 3, true},
      {"patrols", 3, 0, seed_for(7), 5, {2}, 1, 0, 5, true},
  };
  for (const auto& c : cases) {
    // The spot lambda holds this counter by reference across all cases, so it has to start again
    // for each.
    spots = 0;
    GoalNode node;
    const auto in = input(c.stance, c.personality, three);
    std::vector<std::uint32_t> known;
    for (std::uint32_t i = 0; i < c.known; ++i) known.push_back(i | 9u << 16);
    GameRng rng{c.seed};
    const auto out = at::protection_orders(node, in, known, rng, true, anchor, spot);
    std::vector<std::uint8_t> forms;
    for (const auto& s : out) forms.push_back(s.form);
    EXPECT_EQ(forms, c.forms) << c.name;
    EXPECT_EQ(street_fx::draws_between(GameRng{c.seed}, rng), c.draws) << c.name;
    EXPECT_EQ(spots, c.spots) << c.name;
    EXPECT_EQ(known.size(), c.known_left) << c.name;
    EXPECT_EQ(node.waiting, c.marked) << c.name;
    for (const auto& s : out) {
      if (s.form == 0) {
        EXPECT_EQ(s.crime, 27) << c.name;
        EXPECT_EQ(s.extra, 48 | 48 << 8) << c.name;
        // Cell 20 becomes x 100 and then 101, so the remainder of 1 confirms both the scaling and
        // a single step by the search.
        EXPECT_EQ((s.pos & 0xFFFF) % 5, 1u) << c.name;  // 5 x, moved one east by the spot search
      }
      if (s.form == 1) {
        EXPECT_GE(s.pos & 0xFFFF, 1000u) << c.name;
      }
    }
  }
}

TEST(ProtectionFinish, InformationWhenTheAreaIsThin) {
  struct Case {
    const char* name;
    std::uint32_t rival_blocks;
    std::int32_t child;
    bool held;  // a child already holds goal 29
    std::int32_t code;
    std::vector<std::uint8_t> ran;
  };
  // The area has two cells: that is enough against 3 rival blocks and thin against 9. When it is
  // thin, the child's answer becomes the return code.
  for (const auto& c : {Case{"area enough", 3, 1, false, 0, {}}, Case{"thin, the goal kept", 9, 1, false, 1, {29}},
                        Case{"thin, the goal done", 9, 2, false, 2, {29}}, Case{"thin, the goal failed", 9, 0, false, 0, {29}},
                        Case{"an information goal below", 9, 1, true, 1, {}}}) {
    GoalTree tree;
    GoalNode node = tree.new_node(56);
    if (c.held) {
      // The information goal sits two levels down, so a look at direct children alone would miss
      // it and start a second one. Finding it gives code 1 without a run.
      GoalNode mid = tree.new_node(14);
      mid.children.push_back(tree.new_node(29));
      node.children.push_back(std::move(mid));
    }
    Seen h;
    h.status = c.child;
    auto in = input(0, 0, {{1, 1}, {2, 2}});
    in.rival_blocks = c.rival_blocks;
    EXPECT_EQ(at::protection_finish(tree, node, in, h), c.code) << c.name;
    EXPECT_EQ(h.ran, c.ran) << c.name;
    EXPECT_EQ(h.swaps, 0) << c.name;
  }
}

TEST(AttackProtectionWorld, ARivalAboveSlotThreeStillAsksForExtortion) {
  ai_fx::Gangs f;
  auto ctx = f.context();
  GoalTree tree;
  GoalNode node = tree.new_node(56);
  node.data[0] = 9;
  const auto rng = f.w.rng;
  const auto serial = f.w.order_serial;
  // Code 2 and the waiting mark match the extortion case above, which also makes no draw; the
  // unchanged generator and serial confirm that no other strategy was tried.
  EXPECT_EQ(at::attack_protection_world(ctx, tree, node), 2);
  EXPECT_TRUE(node.waiting);
  EXPECT_TRUE(ctx.jobs.empty());  // extortion over an empty area makes no order
  EXPECT_EQ(f.w.rng, rng);
  EXPECT_EQ(f.w.order_serial, serial);
}

}  // namespace
