#include "sim/ai/inline_goals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/attacks.hpp"
#include "sim/ai/info.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/picks.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/world/world_fx.hpp"

namespace {

namespace ig = sim::ai::inline_goals;
using ai_fx::BitGrid;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjId;
using sim::world::Pos;

// Slot 0's turn on a world `G` (the small city by default), the routines'
// caches empty.
template <class G = ai_fx::Gangs>
struct TurnOn {
  ai_fx::Fresh fresh;
  G g;
  GoalTree tree;
  sim::ai::handlers::WorldHandlers ctx = g.context();
  explicit TurnOn(const sim::ai::TurnOptions& o = {}) : ctx(g.context(o)) {}
  template <class... A>
  explicit TurnOn(const sim::ai::TurnOptions& o, A&&... a) : g(std::forward<A>(a)...), ctx(g.context(o)) {}
  std::size_t count(std::uint8_t crime) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(ctx.jobs, [&](const sim::ai::jobs::AiOrder& j) { return j.crime == crime; }));
  }
};
using Turn = TurnOn<>;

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
    std::vector<std::uint8_t> tried;  // with the kinds the kept one ran in turn
  };
  // Row 1 of the strategies: (6, 2000), (4, 0), (15, 0), ...; kind 4 fails at
  // once, the shops are extorted, a set-up asks for more blocks.
  for (const Row& row : {Row{2000, 15, {4, 15}}, Row{2001, 6, {6, 14, 15}}}) {
    TurnOn<ai_fx::Shops> t({}, 1);
    t.g.gang().personality[2] = 1;
    GoalNode n = t.tree.new_node(1);
    n.set_word(0, row.target);
    EXPECT_EQ(ig::gain_money(t.ctx, t.tree, n), 1);
    ASSERT_EQ(n.children.size(), 1u) << row.target;
    EXPECT_EQ(n.children[0].kind, row.first_kept);
    EXPECT_EQ(t.ctx.ran, row.tried);
    EXPECT_EQ(n.children[0].word(0), row.target);
    EXPECT_TRUE(n.waiting);
    EXPECT_TRUE(n.always_run);
  }
  // Target 0: done while the allowance is not negative; below 0 only kind 19 is tried.
  Turn done;
  GoalNode n = done.tree.new_node(1);
  EXPECT_EQ(ig::gain_money(done.ctx, done.tree, n), 2);
  // Kind 19 (with the goals it runs) fails, and so does the goal.
  Turn negative;
  negative.g.gang().allowance = static_cast<std::uint32_t>(-5);
  GoalNode m = negative.tree.new_node(1);
  EXPECT_EQ(ig::gain_money(negative.ctx, negative.tree, m), 0);
  ASSERT_FALSE(negative.ctx.ran.empty());
  EXPECT_EQ(negative.ctx.ran.front(), 19);
  for (const std::uint8_t other : {4, 6, 10, 15})
    EXPECT_EQ(std::ranges::count(negative.ctx.ran, other), 0) << int(other);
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
  TurnOn<ai_fx::Shops> t({}, 1);  // three free shops to extort
  GoalNode n = t.tree.new_node(14);
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, n), 2);  // both half-words 0: the count itself
  EXPECT_TRUE(n.waiting);
  GoalNode more = t.tree.new_node(14);
  set_half(more, 0, 3);
  set_half(more, 1, 5);  // seen before: the wanted total stays 3
  EXPECT_EQ(ig::more_blocks(t.ctx, t.tree, more), 1);
  EXPECT_EQ(half(more, 0), 3);
  EXPECT_EQ(half(more, 1), 0);
  EXPECT_EQ(t.ctx.ran, (std::vector<std::uint8_t>{15}));  // the kind-15 child
  EXPECT_GE(t.count(18), 1u);                               // its extortion jobs
  EXPECT_EQ(t.count(18), t.ctx.jobs.size());
  EXPECT_FALSE(more.waiting);  // the child was done
  // The shops are claimed now: the child takes none and fails.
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

// On a 30 x 30 city a shop in the far corner is too long a walk: the area
// with it is trimmed empty, an empty order that spends two serials, the
// first recorded with the node's.
TEST(Extortion, ExtraSerialsOfAnEmptyOrder) {
  ai_fx::Fresh fresh;
  ai_fx::Shops g(1, {});
  g.w.game.city = plans_fx::city_of(30, 30).game.city;
  for (const auto& [x, y] : {std::pair{6, 7}, std::pair{146, 146}})
    plans_fx::tile(g.w, x, y) = plans_fx::tile_of(3, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
  auto ctx = g.context();
  GoalTree tree;
  ctx.records.push_back({9, {}});
  GoalNode n = tree.new_node(15);
  n.serial = 9;
  const std::uint16_t start = ctx.world.order_serial;
  EXPECT_EQ(ig::extortion(ctx, tree, n), 2);
  EXPECT_TRUE(n.waiting);
  // One serial for the search, two for the area, two for the empty order.
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 5));
  EXPECT_EQ(ctx.records[0].serials,
            (std::vector<std::uint16_t>{static_cast<std::uint16_t>(start + 1), static_cast<std::uint16_t>(start + 3)}));
  ASSERT_EQ(ctx.jobs.size(), 1u);
  EXPECT_EQ(ctx.jobs[0].crime, 18);
  // An empty order spends two serials and no other count.
  std::vector<sim::ai::jobs::SerialRecord> records{{9, {}}};
  EXPECT_DEATH(sim::ai::picks::record_empty_block_order_serial(records, 0, 3), "consumes two serials, got 3");
}

// A kind-7 building at (6, 6) in block (1, 1), its door answering, the
// gang holding that block; shops to extort for money.
struct Donations : ai_fx::Shops {
  Donations() : Shops(1) {
    auto& t = plans_fx::tile(w, 6, 6);
    t.kind = 7;
    t.a = 0;
    t.body = *formats::save::city::body_for(7, 0, 0);
    gang().grid_b = ai_fx::tiles(4, 4, {{1, 1}});
  }
};

TEST(Donate, AmountByTheBlockAndTheMoneyChild) {
  TurnOn<Donations> t;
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
  // No building takes donations: the goal fails.
  plans_fx::tile(t.g.w, 6, 6) = plans_fx::tile_of(1, 6, 6);
  EXPECT_EQ(ig::donate(t.ctx, t.tree, poor), 0);
}

TEST(BuyWeapons, WritesBackEvenWithoutAPurchase) {
  TurnOn<ai_fx::Shops> t({}, 1);  // shops to extort for money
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
    // A property of gang 2 at (7, 2) whose two bits of attack_marks read 01. The
    // city has no door table: no street spot is found near a tile.
    auto& t = plans_fx::tile(g.w, 7, 2);
    std::get<formats::save::city::body::Kind1>(t.body).building.attack_marks = 0x10;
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
    bool alive;
    std::uint8_t stance;
    bool known;
    std::int32_t status;
    bool job;
  };
  for (const Row& row : {Row{false, 4, true, 2, false}, Row{true, 5, true, 0, false}, Row{true, 3, false, 0, false},
                         Row{true, 4, true, 2, true}}) {
    Turn t;
    // Rival 1's headquarters at (7, 2): a kind-2 building, its bit 0 the gang's knowledge of it.
    auto& hq = plans_fx::tile(t.g.w, 7, 2);
    hq.kind = 2;
    formats::save::city::body::Kind2 k;
    k.building.bits_28 = row.known ? 0x01 : 0x02;
    hq.body = k;
    t.g.gang().stance.v[1] = row.stance;
    if (!row.alive) t.g.w.week_state.alive[1] = 0;
    GoalNode n = t.tree.new_node(60);
    n.data[0] = 1;
    EXPECT_EQ(ig::hit_boss(t.ctx, t.tree, n), row.status);
    EXPECT_EQ(t.ctx.jobs.size(), row.job ? 1u : 0u);
    if (row.job) {
      EXPECT_EQ(t.ctx.jobs[0].crime, 26);
      EXPECT_EQ(t.ctx.jobs[0].men, 4);
      EXPECT_EQ(t.ctx.jobs[0].pos, Pos::at(7, 2, 48, 48));
      EXPECT_EQ(t.ctx.extra.targets, (std::vector<std::pair<std::size_t, ObjId>>{{0, t.g.rival1}}));
    }
  }
}

TEST(Bribe, BadObjectsAndAPaidBribe) {
  Turn t;
  const auto rng = t.g.w.rng;
  const auto serial = t.g.w.order_serial;
  for (const std::int32_t object : {0, 100000}) {
    GoalNode n = t.tree.new_node(36);
    n.set_word(0, object);
    EXPECT_EQ(ig::bribe(t.ctx, t.tree, n), 0);
  }
  t.g.w.dead.insert(t.g.pool[3]);
  GoalNode dead = t.tree.new_node(36);
  dead.set_word(0, static_cast<std::int32_t>(t.g.pool[3]));
  EXPECT_EQ(ig::bribe(t.ctx, t.tree, dead), 0);
  EXPECT_TRUE(t.ctx.jobs.empty());
  EXPECT_TRUE(t.ctx.ran.empty());
  EXPECT_EQ(t.g.w.rng, rng);
  EXPECT_EQ(t.g.w.order_serial, serial);
  // A policeman, the gang's lawyer to carry the bribe, and the money for it.
  const ObjId cop = t.g.w.add_object(Class::Policeman, world_fx::blank(Class::Policeman));
  (void)t.g.w.add_object(Class::Lawyer, ai_fx::ObjData(ai_fx::p::Type1B{}), ai_fx::Owner{t.g.ids.gang, "t1b"});
  const std::int32_t price = sim::orders::lawyer::bribe_price(t.g.w, cop, 0);
  t.g.gang().allowance = static_cast<std::uint32_t>(price + 123);
  GoalNode n = t.tree.new_node(36);
  n.set_word(0, static_cast<std::int32_t>(cop));
  const std::uint16_t start = t.ctx.world.order_serial;
  EXPECT_EQ(ig::bribe(t.ctx, t.tree, n), 2);
  EXPECT_EQ(t.g.gang().allowance, 123u);
  EXPECT_EQ(t.ctx.extra.bribed, (std::vector<ObjId>{cop}));
  EXPECT_EQ(t.ctx.world.order_serial, static_cast<std::uint16_t>(start + 2));  // the order and one more
}

TEST(Information, InformerAndSearch) {
  Turn t;
  // Two informers who know of gang 0, the second cheaper.
  std::vector<ObjId> informers;
  for (const std::int32_t knows : {3, 4}) {
    informers.push_back(t.g.w.add_object(Class::Informer, ai_fx::ObjData(ai_fx::p::Type24{})));
    t.g.w.lists.rows[1].push_back(informers.back());
    t.g.w.informer_knowledge[informers.back()] = {knows, 0, 0, 0, 0};
  }
  const auto offers = sim::ai::info::informer_offers(t.g.w, 0, 0);
  ASSERT_EQ(offers.size(), 2u);
  const auto cheapest = std::ranges::min(offers, {}, [](const auto& o) { return o.second.price; }).second.price;
  t.g.gang().allowance = static_cast<std::uint32_t>(cheapest + 50);
  const auto cash = t.g.gang().cash;
  GoalNode informer = t.tree.new_node(29);
  informer.data[0] = 0x80;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, informer), 2);
  EXPECT_EQ(t.g.gang().cash, cash - static_cast<std::uint32_t>(cheapest));  // paid
  EXPECT_EQ(t.g.gang().allowance, 50u);
  // A search of the area where gang 1 is seen, its blocks cheap to explore.
  t.g.w.tables.crime_types[12].value1 = 0;
  t.ctx.extra.intel[1].presence = ai_fx::tiles(4, 4, {{2, 2}});
  GoalNode search = t.tree.new_node(29);
  search.data[0] = 0x41;
  const std::uint16_t start = t.ctx.world.order_serial;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, search), 2);
  const std::size_t areas = t.count(12);
  EXPECT_GE(areas, 1u);
  EXPECT_EQ(areas, t.ctx.jobs.size());
  EXPECT_EQ(t.ctx.world.order_serial, static_cast<std::uint16_t>(start + 2 * areas));
  ASSERT_TRUE(t.ctx.extra.info_grid);
  EXPECT_EQ(t.ctx.extra.info_grid->w, 4u);
  // Slot 2 names no gang record: no position to search from, the node is left to run.
  t.g.w.gang_slots[2].gang = static_cast<ObjId>(t.g.w.objects.size());
  t.ctx.extra.intel[2].presence = ai_fx::tiles(4, 4, {});
  GoalNode none = t.tree.new_node(29);
  none.data[0] = 2;
  EXPECT_EQ(ig::obtain_info(t.ctx, t.tree, none), 1);
  EXPECT_EQ(t.ctx.unhandled, (std::vector<std::uint8_t>{29}));
  EXPECT_TRUE(t.ctx.extra.info_grid);  // kept for the next node of the turn
}

using ai_fx::RobShop;

// With GA16 the shop is a candidate; a gang of 14 asks for seven picks, which
// the one candidate runs out of: a job with GA5, left to run without.
TEST(Robbery, JobsOrUnhandled) {
  TurnOn<RobShop> t(sim::ai::TurnOptions{.ga5 = true, .ga16 = true});
  GoalNode n = t.tree.new_node(12);
  EXPECT_EQ(ig::rob_business(t.ctx, t.tree, n), 2);
  ASSERT_EQ(t.ctx.jobs.size(), 1u);
  EXPECT_EQ(t.ctx.jobs[0].crime, 21);
  EXPECT_EQ(t.ctx.jobs[0].men, 2);
  EXPECT_EQ(t.ctx.jobs[0].pos, Pos::centre(11, 7));
  TurnOn<RobShop> without(sim::ai::TurnOptions{.ga16 = true});
  GoalNode m = without.tree.new_node(12);
  EXPECT_EQ(ig::rob_business(without.ctx, without.tree, m), 1);
  EXPECT_TRUE(without.ctx.jobs.empty());
  EXPECT_EQ(without.ctx.unhandled, (std::vector<std::uint8_t>{12}));
}

// Slot 1 is weaker and hostile, slot 2 has its attack already: one attack
// on slot 1 is made and run at once. On this small world each of its goals
// fails, and so it is dropped; the held attack keeps the goal running.
TEST(Rivals, WeakTargetsMakeAttackChildren) {
  Turn t;
  t.g.gang().stance.v = {0, 3, 2, 0, 0, 0, 0, 0};
  t.g.gang().ai_power.v = {0, 5, 9, 0, 0, 0, 0, 0};
  t.g.w.gang_pair_values[1] = 55;  // the strategy against slot 1: its businesses
  t.g.w.week_state.alive = {1, 1, 1, 0, 0, 0, 0, 0};
  GoalNode n = t.tree.new_node(23);
  n.children.push_back(t.tree.new_node(26));
  n.children[0].data[0] = 2;
  sim::core::draw_probe::start_notes();
  EXPECT_EQ(ig::make_them_weak(t.ctx, t.tree, n), 1);
  const auto notes = sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{});
  // The attack on slot 1 with its strategies: the boss, the businesses (which
  // ask for information), the accounts, the winner.
  EXPECT_EQ(t.ctx.ran, (std::vector<std::uint8_t>{26, 60, 55, 29, 58, 59}));
  const auto attack = std::ranges::find_if(notes, [](const std::string& s) { return s.starts_with("N kind=26 "); });
  ASSERT_NE(attack, notes.end());
  EXPECT_NE(attack->find(" data=[01, 00] "), std::string::npos) << *attack;
  EXPECT_EQ(std::ranges::count_if(notes, [](const std::string& s) { return s.starts_with("N kind=26 "); }), 1);
  EXPECT_EQ(ai_fx::kinds(n), (std::vector<std::uint8_t>{26}));
  EXPECT_EQ(n.children[0].data[0], 2);
  EXPECT_EQ(t.tree.counts[26], 1);
  EXPECT_TRUE(n.always_run);
}

// At war with a rival whose headquarters it knows, the gang sends four men
// to kill that rival's boss there; the hit, the accounts and the winner's
// goals end in the turn they are made, and with them the attack and the
// weakening goal, which the next turn makes afresh.
TEST(Rivals, AKnownHeadquartersAtWarIsHitAndTheAttackEndsWithTheTurn) {
  for (const std::uint8_t stance : {2, 3, 4}) {
    SCOPED_TRACE(int{stance});
    Turn t;
    t.g.gang().stance.v = {0, stance, 1, 0, 0, 0, 0, 0};
    t.g.w.week_state.alive = {1, 1, 1, 0, 0, 0, 0, 0};
    auto& tile = t.g.w.game.city.blocks.get_mut(1)->tiles[2 * 5 + 2];  // rival 1's headquarters, (7, 2)
    tile.kind = 2;
    formats::save::city::body::Kind2 body;
    body.building.bits_28 = 0x01;  // known to gang 0
    tile.body = body;
    GoalNode n = t.tree.new_node(23);
    EXPECT_EQ(ig::make_them_weak(t.ctx, t.tree, n), 0);
    EXPECT_TRUE(n.children.empty());
    EXPECT_EQ(t.tree.counts[26], 0);
    ASSERT_EQ(t.count(26), stance == 2 ? 0u : 1u);
    if (stance == 2) continue;
    const auto kill = std::ranges::find_if(t.ctx.jobs, [](const auto& j) { return j.crime == 26; });
    EXPECT_EQ(kill->pos, Pos::at(7, 2, 48, 48));
    EXPECT_EQ(kill->men, 4);
    const auto k = static_cast<std::size_t>(kill - t.ctx.jobs.begin());
    EXPECT_TRUE(std::ranges::any_of(t.ctx.extra.targets, [&](const auto& e) { return e == std::pair{k, t.g.rival1}; }));
  }
}

// The attack's routine draws from a copy of the generator, which goes back
// to the world after it (the draws of the goals it runs on the way are lost).
TEST(Rivals, AttackBusinessKeepsTheDrawsOfItsCopy) {
  Turn t, u;
  // Gang 1's business at (11, 7) known, the stance hostile: the strategies draw.
  for (auto* turn : {&t, &u}) {
    turn->ctx.extra.intel[1].lots = {{11, 7}};
    turn->g.gang().stance.v[1] = 3;
  }
  const auto before = t.g.w.rng;
  GoalNode n = t.tree.new_node(55);
  n.data[0] = 1;
  const std::int32_t status = ig::attack_business(t.ctx, t.tree, n);
  GoalNode m = u.tree.new_node(55);
  m.data[0] = 1;
  auto list = sim::ai::gang_intel::biz_intel_world(u.g.w, u.ctx.extra.intel[1], true);
  auto rng = u.g.w.rng;
  const auto r = sim::ai::attacks::attack_business(
      55, u.tree, m, u.g.gang().stance.v[1], list, rng, false,
      [](std::int32_t, std::int32_t) { return std::vector<sim::ai::gang_intel::TilePos>{}; }, u.ctx);
  EXPECT_GT(rng.drawn, before.drawn);
  EXPECT_EQ(t.g.w.rng, rng);
  EXPECT_EQ(t.g.w.rng.drawn, rng.drawn);
  EXPECT_EQ(status, r.orders ? r.status : 1);
  EXPECT_EQ(ai_fx::node_text(n), ai_fx::node_text(m));
}

TEST(Rivals, SoleLeaderAndTheAccounts) {
  Turn t;
  // Only the gang itself is open: the pressure ends the goal.
  t.g.w.week_state.alive = {1, 0, 0, 0, 0, 0, 0, 0};
  GoalNode n = t.tree.new_node(25);
  EXPECT_EQ(ig::sole_leader(t.ctx, t.tree, n), 2);
  EXPECT_TRUE(n.waiting);
  EXPECT_TRUE(n.children.empty());
  // Rival 1's accountant at (12, 3), the FBI in the city: a kill job on him.
  Turn a;
  ai_fx::p::Type1A acc;
  acc.base.base.base.base.base.pos = {12, 3, 10, 20};
  const ObjId accountant = a.g.w.add_object(Class::Accountant, ai_fx::ObjData(acc), ai_fx::Owner{a.g.rival1, "t1a"});
  a.g.w.lists.fbi = a.g.w.add_object(Class::FbiHead, world_fx::blank(Class::FbiHead));
  GoalNode hit = a.tree.new_node(58);
  hit.data[0] = 1;
  EXPECT_EQ(ig::attack_accounts(a.ctx, a.tree, hit), 2);  // its goal 57 ended
  ASSERT_EQ(a.count(26), 1u);
  const auto job = std::ranges::find_if(a.ctx.jobs, [](const auto& j) { return j.crime == 26; });
  EXPECT_EQ(job->pos, Pos::centre(12, 3));
  const auto k = static_cast<std::size_t>(job - a.ctx.jobs.begin());
  EXPECT_NE(std::ranges::find(a.ctx.extra.targets, std::pair{k, accountant}), a.ctx.extra.targets.end());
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
