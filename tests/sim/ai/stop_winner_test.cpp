/*
 * Checks the orders an AI gang gives to stop a rival who is close to winning. The order functions
 * run first on a plain input that each case alters, with a seed chosen so that the first draw
 * takes the wanted branch. The finish and world tests then put a goal node in a tree and look at
 * the result code, the child goal, the draws and the serials spent.
 */
#include "sim/ai/stop_winner.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/core/rng.hpp"
#include "sim/map/path/street_fx.hpp"

namespace {

namespace sw = sim::ai::stop_winner;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using sim::core::rng::GameRng;

using Seen = ai_fx::KindsSeen;

// A seed whose first draw has the given lowest bit / remainder mod 3.
std::uint32_t seed_where(std::uint32_t mod, std::uint32_t want) {
  // The search ends only on a match, so want must be smaller than mod. For example seed_where(2,
  // 1) returns the first seed from 1 upward whose first draw is odd.
  for (std::uint32_t s = 1;; ++s)
    if (GameRng{s}.next() % mod == want) return s;
}

// The goals put the 80 percent marks at 800 wealth and 80 territory. The three legal and two
// illegal places add up to five, which is why the bomb and torch cases below expect five orders of
// kind 2.
sw::StopWinnerInput base_input() {
  sw::StopWinnerInput in;
  in.lawyer = 0;
  in.in_play = true;
  in.wealth_goal = 1000;
  in.territory_goal = 100;
  for (std::uint16_t i = 0; i < 3; ++i) in.legal_known.emplace_back(i, 1);
  in.illegal_known = {{9, 9}, {8, 8}};
  return in;
}

TEST(ListOrders, TwentySevenLegalThenTheFirstIllegal) {
  auto in = base_input();
  in.legal_known.clear();
  for (std::uint16_t i = 0; i < 30; ++i) in.legal_known.emplace_back(i, 0);
  in.illegal_known.assign(5, {7, 7});
  std::vector<sw::StopOrder> out;
  sw::list_orders(25, in, out);
  // The 30 legal places are cut at 27, and one illegal place still follows, which makes 28.
  EXPECT_EQ(out.size(), 28u);
  EXPECT_EQ(out.back().pos, (sw::TilePos{7, 7}));
  // Few legal ones: the illegal ones while the call stays at 27.
  in.legal_known.resize(2);
  // With 2 legal places, 25 of the 40 illegal ones fit before the total reaches 27.
  in.illegal_known.assign(40, {7, 7});
  out.clear();
  sw::list_orders(28, in, out);
  EXPECT_EQ(out.size(), 27u);
  for (const auto& o : out) {
    EXPECT_EQ(o.kind, 2);
    EXPECT_EQ(o.crime, 28);
  }
}

TEST(StopWinnerOrders, TheObjectivesTheRaceAndTheLawyer) {
  struct Case {
    const char* name;
    std::function<void(sw::StopWinnerInput&)> set;
    // Picks the branch where the case draws; cases that must decide without a draw simply use 1.
    std::uint32_t seed;
    std::vector<std::uint8_t> kinds;
    // Counted by comparing the used generator with a fresh one of the same seed, so a needless
    // draw fails the case even when its orders are right.
    int draws;
    bool acted;
  };
  const std::vector<Case> cases = {
      {"a target of slot 4 or more", [](sw::StopWinnerInput& i) { i.lawyer = 2; i.running = true; }, 1, {}, 0, false},
      {"a target out of play", [](sw::StopWinnerInput& i) { i.in_play = false; i.running = true; }, 1, {}, 0, false},
      {"wealth at exactly 80 percent: nothing", [](sw::StopWinnerInput& i) { i.objective = 2; i.net_worth = 800; }, 1,
       {}, 0, false},
      {"wealth above 80 percent, even draw: patrols",
       [](sw::StopWinnerInput& i) { i.objective = 2; i.net_worth = 801; }, seed_where(2, 0), {1}, 1, true},
      {"wealth above 80 percent, odd draw: bombs",
       [](sw::StopWinnerInput& i) { i.objective = 2; i.net_worth = 801; }, seed_where(2, 1), {2, 2, 2, 2, 2}, 1, true},
      {"territory with stance 2: extortion, no draw",
       [](sw::StopWinnerInput& i) { i.objective = 1; i.territory = 81; i.stance = 2; }, 1, {0}, 0, true},
      {"territory with stance 5: nothing",
       [](sw::StopWinnerInput& i) { i.objective = 1; i.territory = 81; i.stance = 5; }, 1, {}, 0, false},
      {"territory with stance 4, odd draw: torches",
       [](sw::StopWinnerInput& i) { i.objective = 1; i.territory = 81; i.stance = 4; }, seed_where(2, 1),
       {2, 2, 2, 2, 2}, 1, true},
      {"the race, 1 with a lawyer: kill him", [](sw::StopWinnerInput& i) { i.running = true; i.lawyer = 1; },
       seed_where(3, 1), {3}, 1, true},
      {"the race, 1 without a lawyer: bombs", [](sw::StopWinnerInput& i) { i.running = true; }, seed_where(3, 1),
       {2, 2, 2, 2, 2}, 1, true},
      {"lawyer weeks, 2: explore", [](sw::StopWinnerInput& i) { i.lawyer_weeks = 1; }, seed_where(3, 2), {0}, 1, true},
  };
  for (const auto& c : cases) {
    auto in = base_input();
    c.set(in);
    GoalNode node;
    // 7 is a marker. The call replaces it with 252 even when it gives no order, as at exactly 80
    // percent, and leaves it alone only for the two targets that are skipped at once.
    node.job_tag = 7;
    GameRng rng{c.seed};
    const auto out = sw::stop_winner_orders(node, in, rng);
    std::vector<std::uint8_t> kinds;
    for (const auto& o : out) kinds.push_back(o.kind);
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(street_fx::draws_between(GameRng{c.seed}, rng), c.draws) << c.name;
    EXPECT_EQ(node.waiting, c.acted) << c.name;
    // A lawyer value of 2 stands for a target in slot 4 or more; the world test below gets the
    // same value for slot 4.
    const bool skipped = in.lawyer == 2 || !in.in_play;
    EXPECT_EQ(node.job_tag, skipped ? 7 : 252) << c.name;
  }
}

TEST(StopWinnerFinish, InformationWhileTheIntelIsIncomplete) {
  struct Case {
    const char* name;
    std::uint32_t lawyer;
    std::int32_t territory;
    std::int32_t child;
    std::int32_t code;
    std::vector<std::uint8_t> ran;
  };
  // The child's results 1 and 2 are handed on as they are, while 0 and an unexpected 7 both come
  // back as 0. With nothing to learn, or with a target in slot 4 or more, no child is run and the
  // result is 0.
  for (const auto& c : {Case{"complete: nothing", 0, 0, 1, 0, {}}, Case{"incomplete, kept", 0, 5, 1, 1, {29}},
                        Case{"incomplete, done", 0, 5, 2, 2, {29}}, Case{"incomplete, failed", 0, 5, 0, 0, {29}},
                        Case{"incomplete, another result", 0, 5, 7, 0, {29}},
                        Case{"slot 4 or more: no information", 2, 5, 1, 0, {}}}) {
    GoalTree tree;
    GoalNode node = tree.new_node(59);
    node.data[0] = 2;
    auto in = base_input();
    in.lawyer = c.lawyer;
    in.territory = c.territory;
    Seen h;
    // The handler runs no real goal: it answers every child with this status and notes the child's
    // kind in ran.
    h.status = c.child;
    EXPECT_EQ(sw::stop_winner_finish(tree, node, in, h), c.code) << c.name;
    EXPECT_EQ(h.ran, c.ran) << c.name;
    if (c.code == 1) {
      ASSERT_EQ(node.children.size(), 1u);
      EXPECT_EQ(node.children[0].data[0], 0x42);
    }
  }
}

TEST(StopWinnerWorld, NoIntelNoBlockJobsButStrikesStay) {
  ai_fx::Gangs f;
  auto ctx = f.context();
  // Without intel there are no known places, so no block order can turn into a job.
  ctx.extra.intel.clear();
  f.w.objective_kind = 1;
  f.w.game.settings.territory_goal = 0;  // any territory is above 80 percent
  f.gang().stance.v[1] = 2;
  auto& rival = *f.w.obj_mut(f.rival1).data.get<sim::world::object::Class::Gang>();
  // One marked cell is the rival's whole territory, and the input below reads it back as 1.
  rival.grid_b = ai_fx::tiles(40, 32, {{1, 1}});
  GoalTree tree;
  GoalNode node = tree.new_node(59);
  node.data[0] = 1;
  const auto serial = f.w.order_serial;
  const auto rng = f.w.rng;
  const auto in = sw::stop_winner_input(f.w, 0, 1, nullptr);
  EXPECT_EQ(in.territory, 1);
  EXPECT_EQ(in.lawyer, 0u);
  EXPECT_EQ(in.stance, 2);
  EXPECT_EQ(sw::stop_winner_world(ctx, tree, node), 2);
  EXPECT_TRUE(ctx.jobs.empty());
  // The information goal searched around the rival (its draws) and its
  // block order came out empty: two serials, no job.
  EXPECT_NE(std::ranges::find(ctx.ran, 29), ctx.ran.end());
  // Serials are 16 bits wide, so the sum is cut to that width before the comparison and still
  // holds after a wrap.
  EXPECT_EQ(f.w.order_serial, static_cast<std::uint16_t>(serial + 2));
  EXPECT_GT(f.w.rng.drawn, rng.drawn);
  EXPECT_EQ(node.job_tag, 252);
  // Slot 4 or more: nothing.
  EXPECT_EQ(sw::stop_winner_input(f.w, 0, 4, nullptr).lawyer, 2u);
}

}  // namespace
