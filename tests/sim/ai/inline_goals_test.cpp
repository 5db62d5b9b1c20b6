#include "sim/ai/inline_goals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/officials.hpp"
#include "sim/core/draw_probe.hpp"

namespace {

namespace ig = sim::ai::inline_goals;
namespace r = sim::ai::routines;
using ai_fx::BitGrid;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjId;
using ai_fx::script;
using sim::world::Pos;

struct Turn {
  ai_fx::Gangs g;
  ai_fx::Doubles d;
  GoalTree tree;
  sim::ai::handlers::WorldHandlers ctx = g.context();
  explicit Turn(const sim::ai::TurnOptions& o = {}) : ctx(g.context(o)) {}
  std::size_t count(std::uint8_t crime) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(ctx.jobs, [&](const sim::ai::jobs::AiOrder& j) { return j.crime == crime; }));
  }
};

void set_half(GoalNode& n, std::size_t i, std::int16_t v) { std::memcpy(n.data.data() + 2 * i, &v, 2); }
std::int16_t half(const GoalNode& n, std::size_t i) {
  std::int16_t v = 0;
  std::memcpy(&v, n.data.data() + 2 * i, 2);
  return v;
}

TEST(GainMoney, StrategyByThresholdAndPresence) {
  struct Row {
    std::int32_t target;
    std::uint8_t first_kept;
  };
  // Row 1 of the strategies: (6, 2000), (4, 0), (15, 0), ...; kind 4 fails at once.
  for (const Row& row : {Row{2000, 15}, Row{2001, 6}}) {
    Turn t;
    t.g.gang().personality[2] = 1;
    GoalNode n = t.tree.new_node(1);
    n.set_word(0, row.target);
    EXPECT_EQ(ig::gain_money(t.ctx, t.tree, n), 1);
    ASSERT_EQ(n.children.size(), 1u) << row.target;
    EXPECT_EQ(n.children[0].kind, row.first_kept);
    EXPECT_EQ(n.children[0].word(0), row.target);
    EXPECT_TRUE(n.waiting);
    EXPECT_TRUE(n.always_run);
  }
  // Target 0: done while the allowance is not negative; below 0 only kind 19 is tried.
  Turn done;
  GoalNode n = done.tree.new_node(1);
  EXPECT_EQ(ig::gain_money(done.ctx, done.tree, n), 2);
  Turn negative;
  negative.g.gang().allowance = static_cast<std::uint32_t>(-5);
  script().status = 0;
  GoalNode m = negative.tree.new_node(1);
  EXPECT_EQ(ig::gain_money(negative.ctx, negative.tree, m), 0);
  EXPECT_EQ(negative.ctx.ran, (std::vector<std::uint8_t>{19}));
}

TEST(GainMoney, ChildrenKeptOrDropped) {
  Turn t;
  t.g.gang().personality[2] = 1;
  GoalNode n = t.tree.new_node(1);
  n.set_word(0, 5000);
  n.children.push_back(t.tree.new_node(6));
  EXPECT_EQ(ig::gain_money(t.ctx, t.tree, n), 1);
  EXPECT_EQ(n.children.size(), 1u);  // the first strategy's own kind
  n.children[0] = t.tree.new_node(12);
  EXPECT_EQ(ig::gain_money(t.ctx, t.tree, n), 1);
  EXPECT_TRUE(n.children.empty());  // kind 6 qualifies and is not present... after its deletion
}

TEST(MoreBlocks, TargetsAndTheChild) {
  Turn t;
  GoalNode n = t.tree.new_node(14);
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, n), 2);  // both half-words 0: the count itself
  EXPECT_TRUE(n.waiting);
  GoalNode more = t.tree.new_node(14);
  set_half(more, 0, 3);
  set_half(more, 1, 5);  // seen before: the wanted total stays 3
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, more), 1);
  EXPECT_EQ(half(more, 0), 3);
  EXPECT_EQ(half(more, 1), 0);
  EXPECT_EQ(script().calls, (std::vector<std::string>{"extort_node"}));  // the kind-15 child
  EXPECT_FALSE(more.waiting);  // the child was done
  script().extort = std::nullopt;
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, more), 0);
  // The half-words wrap: 32767 more blocks on top of one held is below it.
  auto& grid = t.g.gang().grid_b;
  grid = sim::plans::galloc(4, 4);
  sim::world::gset(grid, 0, 0);
  GoalNode wrap = t.tree.new_node(14);
  set_half(wrap, 0, 32767);
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, wrap), 2);
  EXPECT_EQ(half(wrap, 0), -32768);
}

TEST(Extortion, ExtraSerialsOfAnEmptyOrder) {
  Turn t;
  script().extort = r::BlockOrders{{ai_fx::tiles(4, 4, {{1, 1}})}, 2};
  t.ctx.records.push_back({9, {}});
  GoalNode n = t.tree.new_node(15);
  n.serial = 9;
  const std::uint16_t start = t.ctx.world.order_serial;
  EXPECT_EQ(ig::extortion(t.ctx, t.tree, n), 2);
  EXPECT_EQ(t.ctx.world.order_serial, static_cast<std::uint16_t>(start + 4));
  EXPECT_EQ(t.ctx.records[0].serials, (std::vector<std::uint16_t>{start, static_cast<std::uint16_t>(start + 2)}));
  EXPECT_EQ(t.count(18), 1u);
  script().extort = r::BlockOrders{{}, 3};
  EXPECT_DEATH(ig::extortion(t.ctx, t.tree, n), "consumes two serials, got 3");
}

TEST(Donate, AmountByTheBlockAndTheMoneyChild) {
  Turn t;
  script().donate = {true, 6, 6};
  t.g.w.game.city.blocks.get_mut(1 * 4 + 1)->land_value = 0x30;
  t.g.gang().allowance = 7000;
  GoalNode n = t.tree.new_node(37);
  EXPECT_EQ(ig::donate(t.ctx, t.tree, n), 2);
  EXPECT_EQ(t.g.gang().allowance, 750u);
  ASSERT_EQ(t.ctx.jobs.size(), 1u);
  EXPECT_EQ(t.ctx.jobs[0].crime, 8);
  EXPECT_EQ(t.ctx.jobs[0].pos, Pos::centre(6, 6));
  EXPECT_EQ(t.ctx.extra.values, (std::vector<std::pair<std::size_t, std::int32_t>>{{0, 6250}}));
  // Not enough: a money child for the amount.
  GoalNode poor = t.tree.new_node(37);
  EXPECT_EQ(ig::donate(t.ctx, t.tree, poor), 1);
  ASSERT_EQ(poor.children.size(), 1u);
  EXPECT_EQ(poor.children[0].kind, 1);
  EXPECT_EQ(poor.children[0].word(0), 6250);
  script().donate.found = false;
  EXPECT_EQ(ig::donate(t.ctx, t.tree, poor), 0);
}

TEST(BuyWeapons, WritesBackEvenWithoutAPurchase) {
  Turn t;
  t.g.gang().allowance = 1050;
  t.g.gang().cash = 1000;
  GoalNode n = t.tree.new_node(45);
  // Fourteen people, no weapons, money for ten pistols: they are paid for
  // and, with GA6 off, not stocked; a money child asks for the shortfall.
  EXPECT_EQ(ig::buy_weapons(t.ctx, t.tree, n), 1);
  EXPECT_EQ(t.g.gang().allowance, 50u);
  EXPECT_EQ(t.g.gang().cash, 0u);
  EXPECT_EQ(t.g.gang().stock_weapon1, 0u);
  ASSERT_EQ(n.children.size(), 1u);
  EXPECT_EQ(n.children[0].word(0), 1400);
  Turn fixed(sim::ai::TurnOptions{.ga6 = true});
  fixed.g.gang().allowance = 1050;
  GoalNode m = fixed.tree.new_node(45);
  (void)ig::buy_weapons(fixed.ctx, fixed.tree, m);
  EXPECT_EQ(fixed.g.gang().stock_weapon1, 10u);
}

TEST(Consolidate, LevelsOfTheTilesBothWays) {
  for (const bool ga10 : {false, true}) {
    sim::ai::TurnOptions o;
    o.ga10 = ga10;
    ai_fx::Gangs g;
    ai_fx::Doubles d;
    // A property of gang 2 at (7, 2) whose two bits of b_3c read 01. The
    // city has no door table: no street spot is found near a tile.
    auto& t = plans_fx::tile(g.w, 7, 2);
    std::get<formats::save::city::body::Kind1>(t.body).building.b_3c = 0x10;
    g.w.gang_slots[2].tiles.tiles_1fc.push_back({7, 2});
    sim::ai::handlers::WorldHandlers ctx(g.w, 2, sim::ai::gang_intel::intel_update_world(g.w, 2),
                                         sim::ai::tree_turn::tile_marks(g.w), o);
    GoalTree tree;
    GoalNode n = tree.new_node(24);
    n.job_tag = 7;
    EXPECT_EQ(ig::consolidate(ctx, tree, n), 1);
    ASSERT_EQ(ctx.jobs.size(), 2u);
    // The home's block job, then the property's guard.
    EXPECT_EQ(ctx.jobs[0].crime, 14);
    EXPECT_EQ(ctx.jobs[0].men, 2);
    EXPECT_EQ(ctx.jobs[0].bonus, -2);
    ASSERT_TRUE(ctx.jobs[0].area);
    EXPECT_TRUE(sim::world::gbit(*ctx.jobs[0].area, 2, 0));
    EXPECT_EQ(ctx.jobs[1].crime, 1);
    EXPECT_EQ(ctx.jobs[1].men, ga10 ? 2 : 17);
    EXPECT_EQ(ctx.jobs[1].bonus, 0);
    EXPECT_EQ(ctx.jobs[1].pos, Pos::centre(7, 2));
    EXPECT_EQ(n.job_tag, 0);
  }
}

TEST(HitBoss, KillJobOnlyAtWarWithAKnownHome) {
  struct Row {
    bool valid;
    std::uint8_t stance;
    bool known;
    std::int32_t status;
    bool job;
  };
  for (const Row& row : {Row{false, 4, true, 2, false}, Row{true, 5, true, 0, false}, Row{true, 3, false, 0, false},
                         Row{true, 4, true, 2, true}}) {
    Turn t;
    script().boss = {Pos::at(11, 3, 48, 48), row.stance, row.valid, row.known};
    GoalNode n = t.tree.new_node(60);
    n.data[0] = 1;
    EXPECT_EQ(ig::hit_boss(t.ctx, t.tree, n), row.status);
    EXPECT_EQ(t.ctx.jobs.size(), row.job ? 1u : 0u);
    if (row.job) {
      EXPECT_EQ(t.ctx.jobs[0].crime, 26);
      EXPECT_EQ(t.ctx.jobs[0].men, 4);
      EXPECT_EQ(t.ctx.extra.targets, (std::vector<std::pair<std::size_t, ObjId>>{{0, t.g.rival1}}));
    }
  }
}

TEST(Bribe, BadObjectsAndAPaidBribe) {
  Turn t;
  for (const std::int32_t object : {0, 100000}) {
    GoalNode n = t.tree.new_node(36);
    n.set_word(0, object);
    EXPECT_EQ(ig::bribe(t.ctx, t.tree, n), 0);
  }
  t.g.w.dead.insert(t.g.pool[3]);
  GoalNode dead = t.tree.new_node(36);
  dead.set_word(0, static_cast<std::int32_t>(t.g.pool[3]));
  EXPECT_EQ(ig::bribe(t.ctx, t.tree, dead), 0);
  EXPECT_TRUE(script().calls.empty());
  script().bribe_paid = true;
  script().bribe_budget = 123;
  GoalNode n = t.tree.new_node(36);
  n.set_word(0, static_cast<std::int32_t>(t.g.pool[1]));
  const std::uint16_t start = t.ctx.world.order_serial;
  EXPECT_EQ(ig::bribe(t.ctx, t.tree, n), 2);
  EXPECT_EQ(t.g.gang().allowance, 123u);
  EXPECT_EQ(t.ctx.extra.bribed, (std::vector<ObjId>{t.g.pool[1]}));
  EXPECT_EQ(t.ctx.world.order_serial, static_cast<std::uint16_t>(start + 2));  // the order and one more
}

TEST(Information, InformerAndSearch) {
  Turn t;
  script().offers = {{5, {3, 100}}, {6, {4, 80}}};
  script().choice = {2, std::pair<std::size_t, std::int32_t>{1, 80}};
  GoalNode informer = t.tree.new_node(29);
  informer.data[0] = 0x81;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, informer), 2);
  EXPECT_EQ(script().calls,
            (std::vector<std::string>{"informer_offers", "obtain_info_informer", "informer_pay"}));
  script().calls.clear();
  script().info = {2, std::vector<BitGrid>{ai_fx::tiles(4, 4, {{1, 1}})}, 3};
  GoalNode search = t.tree.new_node(29);
  search.data[0] = 1;
  const std::uint16_t start = t.ctx.world.order_serial;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, search), 2);
  EXPECT_EQ(t.count(12), 1u);
  EXPECT_EQ(t.ctx.world.order_serial, static_cast<std::uint16_t>(start + 2 + 3));
  ASSERT_TRUE(t.ctx.extra.info_grid);
  EXPECT_EQ(t.ctx.extra.info_grid->w, 4u);
  script().info.areas = std::nullopt;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, search), 1);
  EXPECT_EQ(t.ctx.unhandled, (std::vector<std::uint8_t>{29}));
  EXPECT_TRUE(t.ctx.extra.info_grid);  // kept for the next node of the turn
}

TEST(Robbery, JobsOrUnhandled) {
  Turn t;
  script().rob = {1, std::vector<r::Robbery>{{5u | 9u << 16, 0x103}}};
  GoalNode n = t.tree.new_node(12);
  EXPECT_EQ(ig::rob_business(t.ctx, t.tree, n), 1);
  ASSERT_EQ(t.ctx.jobs.size(), 1u);
  EXPECT_EQ(t.ctx.jobs[0].crime, 21);
  EXPECT_EQ(t.ctx.jobs[0].men, 3);
  EXPECT_EQ(t.ctx.jobs[0].pos, Pos::centre(5, 9));
  script().rob.robberies = std::nullopt;
  EXPECT_EQ(ig::rob_business(t.ctx, t.tree, n), 1);
  EXPECT_EQ(t.ctx.unhandled, (std::vector<std::uint8_t>{12}));
}

TEST(Rivals, WeakTargetsMakeAttackChildren) {
  Turn t;
  t.g.gang().stance.v = {0, 3, 2, 0, 0, 0, 0, 0};
  t.g.gang().ai_power.v = {0, 5, 9, 0, 0, 0, 0, 0};
  GoalNode n = t.tree.new_node(23);
  n.children.push_back(t.tree.new_node(26));
  n.children[0].data[0] = 2;  // slot 2 has its attack already
  script().status = 1;
  EXPECT_EQ(ig::make_them_weak(t.ctx, t.tree, n), 1);
  ASSERT_EQ(n.children.size(), 2u);
  EXPECT_EQ(n.children[1].data[0], 1);
  EXPECT_EQ(n.children[1].job_tag, 0);
  EXPECT_EQ(script().calls, (std::vector<std::string>{"attack_enemy_input", "attack_enemy"}));
  EXPECT_TRUE(n.always_run);
}

TEST(Rivals, AttackBusinessKeepsTheDrawsOfItsCopy) {
  Turn t;
  auto& tab = base::thread_table<r::Routines>();
  tab.attack_business = [](std::uint8_t, GoalTree&, GoalNode&, std::uint8_t, std::vector<sim::ai::gang_intel::BizIntel>&,
                           sim::core::rng::GameRng& rng, bool, const r::AnchorLookup&, r::WorldHandlers&,
                           r::Handlers&) {
    (void)rng.next();
    (void)rng.next();
    return r::BizResult{2, std::vector<sim::ai::biz_order::BizOrder>{sim::ai::biz_order::Spot{1u | 2u << 16, 6}}};
  };
  const auto before = t.g.w.rng;
  GoalNode n = t.tree.new_node(55);
  n.data[0] = 1;
  EXPECT_EQ(ig::attack_business(t.ctx, t.tree, n), 2);
  EXPECT_EQ(t.g.w.rng.state, plans_fx::after_draws(before.state, 2));
  EXPECT_EQ(t.g.w.rng.drawn - before.drawn, 2u);
  EXPECT_EQ(t.count(6), 1u);
}

TEST(Rivals, SoleLeaderAndTheAccounts) {
  Turn t;
  // Only the gang itself is open: the pressure ends the goal.
  t.g.w.week_state.alive = {1, 0, 0, 0, 0, 0, 0, 0};
  GoalNode n = t.tree.new_node(25);
  EXPECT_EQ(ig::sole_leader(t.ctx, t.tree, n), 2);
  EXPECT_TRUE(n.waiting);
  EXPECT_TRUE(n.children.empty());
  script().accounts = {1, r::KillTarget{t.g.pool[6], Pos::at(4, 4, 10, 10), std::nullopt}};
  GoalNode acc = t.tree.new_node(58);
  EXPECT_EQ(ig::attack_accounts(t.ctx, t.tree, acc), 1);
  ASSERT_EQ(t.ctx.jobs.size(), 1u);
  EXPECT_EQ(t.ctx.jobs[0].crime, 26);
  EXPECT_EQ(t.ctx.jobs[0].pos, Pos::at(4, 4, 10, 10));
}

// The court case goal on an open case, by the gang's part in it.
struct CaseTurn : Turn {
  ObjId attorney = 0;
  CaseTurn(const sim::ai::TurnOptions& o = {}) : Turn(o) {
    ai_fx::p::Type16 a;
    a.rank = 200;
    a.base.base.base.hostility.v[0] = 150;
    attorney = g.w.add_object(Class::Attorney, ai_fx::ObjData(a));
    for (const std::size_t k : {0, 1})
      g.w.obj_mut(g.pool[k]).data.actor()->hostility.v[0] = static_cast<std::uint8_t>(120 + 10 * k);
    g.gang().allowance = 100;
  }
  ig::CaseFacts facts() const { return {2, g.pool[5], attorney, {g.pool[0], g.pool[1]}}; }
};

TEST(Court, JurorBribesOnlyWithGa9) {
  {
    CaseTurn t;
    sim::core::draw_probe::start_notes();
    GoalNode n = t.tree.new_node(40);
    n.set_word(0, 1);
    EXPECT_EQ(ig::a_case_open(t.ctx, t.tree, n, t.facts()), 1);
    const auto notes = sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{});
    EXPECT_TRUE(t.ctx.jobs.empty());
    EXPECT_EQ(std::ranges::count(notes, std::string(ig::NOTE_A_CASE_GA9)), 1);
  }
  CaseTurn t(sim::ai::TurnOptions{.ga9 = true});
  GoalNode n = t.tree.new_node(40);
  n.set_word(0, 1);
  EXPECT_EQ(ig::a_case_open(t.ctx, t.tree, n, t.facts()), 1);
  ASSERT_EQ(t.ctx.jobs.size(), 1u);
  EXPECT_EQ(t.ctx.jobs[0].crime, 17);
  EXPECT_EQ(t.ctx.extra.targets, (std::vector<std::pair<std::size_t, ObjId>>{{0, t.g.pool[1]}}));
}

TEST(Court, ThePartsOfTheGang) {
  struct Row {
    std::int32_t part;
    bool kill;
    bool bribe;
  };
  for (const Row& row : {Row{2, false, true}, Row{3, true, true}, Row{4, true, true}, Row{5, false, false}}) {
    CaseTurn t;
    GoalNode n = t.tree.new_node(40);
    n.set_word(0, row.part);
    (void)ig::a_case_open(t.ctx, t.tree, n, t.facts());
    EXPECT_EQ(t.count(26) == 1, row.kill) << row.part;
    EXPECT_EQ(std::ranges::count(t.ctx.ran, 36) >= 1, row.bribe) << row.part;
  }
  // Not open: ended and its index reset.
  Turn t;
  GoalNode n = t.tree.new_node(40);
  n.set_word(1, 3);
  EXPECT_EQ(ig::a_case(t.ctx, t.tree, n), 2);
  EXPECT_EQ(n.word(1), 0);
  EXPECT_TRUE(n.waiting);
}

}  // namespace

namespace {

TEST(AddChild, AttachesUpToTwentyChildren) {
  sim::ai::goal_tree::GoalTree tree;
  GoalNode node = tree.new_node(50);
  for (int i = 0; i < 19; ++i) node.children.push_back(tree.new_node(36));
  EXPECT_TRUE(sim::ai::officials::add_child(tree, node, tree.new_node(36)));
  EXPECT_EQ(node.children.size(), 20u);
  EXPECT_EQ(tree.counts[36], 20);
  EXPECT_FALSE(sim::ai::officials::add_child(tree, node, tree.new_node(36)));
  EXPECT_EQ(node.children.size(), 20u);
  EXPECT_EQ(tree.counts[36], 20);  // the 21st was deleted
  EXPECT_EQ(tree.present[36], 0);  // as the deletion rule says with GA14 off
}

}  // namespace
