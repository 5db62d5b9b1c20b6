#include "sim/ai/handlers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "ai_fx.hpp"
#include "base/text.hpp"
#include "sim/ai/assets_goal.hpp"
#include "sim/ai/attacks.hpp"
#include "sim/ai/block_orders.hpp"
#include "sim/ai/courts.hpp"
#include "sim/ai/elections.hpp"
#include "sim/ai/extort.hpp"
#include "sim/ai/inline_goals.hpp"
#include "sim/ai/officials.hpp"
#include "sim/ai/patrol.hpp"
#include "sim/ai/property.hpp"
#include "sim/ai/protection.hpp"
#include "sim/ai/stop_winner.hpp"

namespace {

namespace h = sim::ai::handlers;
namespace bo = sim::ai::biz_order;
using ai_fx::BitGrid;
using ai_fx::GoalNode;
using ai_fx::GoalTree;

namespace ig = sim::ai::inline_goals;
using Ctx = sim::ai::handlers::WorldHandlers;
using Call = std::function<std::int32_t(Ctx&, GoalTree&, GoalNode&)>;

std::int32_t none(Ctx&, GoalTree&, GoalNode&) { return 0; }
template <std::int32_t (*F)(GoalTree&, GoalNode&, h::Six&)>
std::int32_t with_six(Ctx& ctx, GoalTree& tree, GoalNode& node) {
  h::Six six(ctx, node.serial, node.job_tag, ctx.options.ga17);
  return F(tree, node, six);
}

// Each kind through the dispatch does what the routine of its kind does
// when called on its own on the same world: the same status, jobs, tree,
// world and draws. Kinds without a handler keep running and touch nothing.
TEST(Dispatch, EveryKindReachesItsRoutine) {
  namespace sa = sim::ai;
  const auto protection = [](Ctx& c, GoalTree& t, GoalNode& n) { return sa::protection::run(c, t, n); };
  const std::map<std::uint8_t, Call> routine = {
      {0, none}, {4, none}, {5, none}, {9, none}, {10, none}, {20, none},
      {1, ig::gain_money}, {3, with_six<&sa::property::buy_legal>}, {6, with_six<&sa::property::set_up_illegal>},
      {43, with_six<&sa::property::new_hq>},
      {7, protection}, {8, protection}, {13, protection}, {18, protection}, {19, protection}, {21, protection},
      {12, ig::rob_business}, {14, ig::more_blocks}, {15, ig::extortion}, {22, ig::make_me_strong},
      {23, ig::make_them_weak}, {24, ig::consolidate}, {25, ig::sole_leader},
      {26, [](Ctx& c, GoalTree& t, GoalNode& n) {
         return sa::courts::attack_enemy(t, n, sa::courts::attack_enemy_input(c.world, c.slot, n.data[0]), c);
       }},
      {29, ig::obtain_info}, {30, [](Ctx& c, GoalTree&, GoalNode& n) { return c.recruit_tree_node(n); }},
      {31, [](Ctx& c, GoalTree& t, GoalNode& n) {
         (void)sa::officials::officials(t, n, sa::officials::officials_input(c.world, c.slot), c);
         return 1;
       }},
      {32, [](Ctx& c, GoalTree& t, GoalNode& n) {
         const auto suspicion = sa::officials::fbi_suspicion(c.world, c.slot);
         const bool accountant = !c.world.obj(c.gang_object()).child_list("t1a").empty();
         return sa::officials::fbi(t, n, suspicion.has_value(), suspicion.value_or(0), accountant, c);
       }},
      {34, [](Ctx& c, GoalTree& t, GoalNode& n) { return sa::courts::court_cases_world(t, n, c); }},
      {36, ig::bribe}, {37, ig::donate},
      {38, [](Ctx& c, GoalTree& t, GoalNode& n) {
         return sa::courts::police_chief(t, n, sa::courts::police_chief_tag(c.world), c);
       }},
      {39, [](Ctx& c, GoalTree& t, GoalNode& n) { return c.recruit_lawyer(t, n); }}, {40, ig::a_case},
      {41, [](Ctx& c, GoalTree& t, GoalNode& n) {
         (void)sa::assets_goal::assets_world(c, t, n);
         return 1;
       }},
      {45, ig::buy_weapons},
      {46, [](Ctx& c, GoalTree& t, GoalNode& n) {
         return sa::officials::buy_vehicles(t, n, sa::officials::buy_vehicles_world(c.world, c.slot), c);
       }},
      {49, ig::root}, {50, sa::elections::elections_world},
      {53, [](Ctx& c, GoalTree&, GoalNode& n) { return c.recruit_accountant(n); }},
      {54, [](Ctx& c, GoalTree&, GoalNode& n) {
         (void)sa::patrol::attack_robbery_world(c, n);
         return 2;
       }},
      {55, ig::attack_business}, {56, sa::attacks::attack_protection_world}, {57, ig::attack_business},
      {58, ig::attack_accounts}, {59, sa::stop_winner::stop_winner_world}, {60, ig::hit_boss},
  };
  // What each kind answers on the small city, slot 1 its target.
  const std::map<std::uint8_t, std::int32_t> status = {
      {0, 0}, {1, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 2}, {8, 0}, {9, 0}, {10, 0}, {12, 0}, {13, 0}, {14, 0},
      {15, 0}, {18, 2}, {19, 0}, {20, 0}, {21, 0}, {22, 1}, {23, 0}, {24, 1}, {25, 1}, {26, 2}, {29, 2}, {30, 0},
      {31, 1}, {32, 0}, {34, 2}, {36, 2}, {37, 0}, {38, 0}, {39, 0}, {40, 2}, {41, 1}, {43, 0}, {45, 0}, {46, 0},
      {49, 1}, {50, 2}, {53, 0}, {54, 2}, {55, 2}, {56, 2}, {57, 2}, {58, 0}, {59, 0}, {60, 0},
  };
  const std::set<std::uint8_t> unhandled = {2, 11, 16, 17, 27, 28, 33, 35, 42, 44, 47, 48, 51, 52, 61, 200};
  const auto dispatch = [](Ctx& c, GoalTree& t, GoalNode& n) { return c.run_handler_inner(t, n); };
  const auto target = [](GoalNode& n) { n.data[0] = 1; };  // a rival where the kind takes one
  for (const auto& [kind, call] : routine) {
    ai_fx::Fresh fresh;
    ai_fx::Gangs a, b;
    const auto via = ai_fx::effects_of(a.w, kind, target, dispatch);
    auto direct = ai_fx::effects_of(b.w, kind, target, call);
    EXPECT_EQ(via.status, status.at(kind)) << int(kind);
    ASSERT_FALSE(via.ran.empty());
    EXPECT_EQ(via.ran.front(), kind);
    ASSERT_FALSE(via.notes.empty());
    EXPECT_EQ(via.notes.front().rfind(base::cat("N kind=", kind, " "), 0), 0u) << via.notes.front();
    direct.notes.insert(direct.notes.begin(), via.notes.front());
    EXPECT_TRUE(via.unhandled.empty() || via.unhandled.front() != kind) << int(kind);
    ai_fx::expect_same(via, direct, base::cat("kind ", kind));
  }
  for (const std::uint8_t kind : unhandled) {
    ai_fx::Fresh fresh;
    ai_fx::Gangs a, b;
    const auto via = ai_fx::effects_of(a.w, kind, target, dispatch);
    auto nothing = ai_fx::effects_of(b.w, kind, target, none);
    EXPECT_EQ(via.status, 1) << int(kind);
    EXPECT_EQ(via.ran, (std::vector<std::uint8_t>{kind}));
    EXPECT_EQ(via.unhandled, (std::vector<std::uint8_t>{kind}));
    nothing.status = 1;
    nothing.unhandled = {kind};
    nothing.notes = via.notes;
    EXPECT_EQ(via.notes.size(), 1u) << int(kind);
    ai_fx::expect_same(via, nothing, base::cat("kind ", kind));
  }
  for (std::uint8_t k = 0; k <= 61; ++k) EXPECT_TRUE(routine.contains(k) || unhandled.contains(k)) << int(k);
}

TEST(Dispatch, AChildsJobsGoToItsOwnRecord) {
  ai_fx::Fresh fresh;
  ai_fx::Shops g(1);  // three free shops to extort
  auto ctx = g.context();
  GoalTree tree;
  tree.serial = 7;
  GoalNode node = tree.new_node(22);  // serial 8
  // A kind-14 node asking for three more blocks makes a kind-15 child.
  GoalNode more = tree.new_node(14);
  more.data[0] = 3;
  ASSERT_EQ(ctx.run(tree, more), 1);
  ASSERT_FALSE(ctx.jobs.empty());
  std::vector<std::pair<int, int>> cells;
  for (const auto& job : ctx.jobs) {
    EXPECT_EQ(job.crime, 18);
    EXPECT_EQ(job.serial2, job.serial + 1);
    ASSERT_TRUE(job.area);
    for (int y = 0; y < static_cast<int>(job.area->h); ++y)
      for (int x = 0; x < static_cast<int>(job.area->w); ++x)
        if (sim::world::gbit(*job.area, x, y)) cells.emplace_back(x, y);
  }
  std::ranges::sort(cells);
  EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{6, 7}, {11, 7}, {13, 12}}));
  EXPECT_TRUE(more.order_serials.empty());
  EXPECT_EQ(tree.counts[15], 0);  // the child was done and deleted
  (void)node;
}

TEST(Primitives, SerialsWrap) {
  ai_fx::Gangs g;
  auto ctx = g.context();
  ctx.world.order_serial = 65535;
  ctx.records.push_back({5, {}});
  sim::ai::jobs::AiOrder o;
  o.node = 5;
  EXPECT_EQ(ctx.push_order(o), 0u);
  EXPECT_EQ(ctx.jobs[0].serial, 65535);
  EXPECT_EQ(ctx.jobs[0].serial2, 65535);
  EXPECT_EQ(ctx.world.order_serial, 0);
  ctx.world.order_serial = 65535;
  EXPECT_EQ(ctx.push_block_order(o), 1u);
  EXPECT_EQ(ctx.jobs[1].serial, 65535);
  EXPECT_EQ(ctx.jobs[1].serial2, 0);
  EXPECT_EQ(ctx.world.order_serial, 1);
  EXPECT_EQ(ctx.records[0].serials, (std::vector<std::uint16_t>{65535, 65535}));
  // A job of a node without a record is pushed all the same.
  o.node = 9;
  EXPECT_EQ(ctx.push_order(o), 2u);
  EXPECT_EQ(ctx.records[0].serials.size(), 2u);
}

TEST(Primitives, DefaultMenKillTargetsAndTheCrimeTable) {
  ai_fx::Gangs g;
  g.w.tables.crime_types.resize(12);
  auto ctx = g.context();
  EXPECT_EQ(ctx.jobs[ctx.new_order(1, -2, 12)].men, 0);
  EXPECT_EQ(ctx.jobs[0].bonus, -2);
  EXPECT_EQ(ctx.jobs[0].pos, sim::world::Pos::none());
  const std::uint16_t before = ctx.world.order_serial;
  ctx.kill_order(1, 0, std::nullopt);
  EXPECT_EQ(ctx.world.order_serial, before);
  EXPECT_EQ(ctx.jobs.size(), 1u);
  g.w.tables.crime_types = plans_fx::crime_table();
  ctx.kill_order(1, 0, sim::ai::routines::KillTarget{g.pool[1], sim::world::Pos::at(3, 4, 5, 6), std::nullopt});
  ctx.kill_order(1, 0, sim::ai::routines::KillTarget{g.pool[2], sim::world::Pos::at(3, 4, 5, 6), 9});
  EXPECT_EQ(ctx.jobs[1].crime, 26);
  EXPECT_EQ(ctx.jobs[1].men, 3);  // 1 + 26 mod 3
  EXPECT_EQ(ctx.jobs[1].pos, sim::world::Pos::at(3, 4, 5, 6));
  EXPECT_EQ(ctx.jobs[2].men, 9);
  EXPECT_EQ(ctx.extra.targets, (std::vector<std::pair<std::size_t, ai_fx::ObjId>>{{1, g.pool[1]}, {2, g.pool[2]}}));
}

// The block grid the blocks of a business order make (a bit per block,
// its height the width's without GA26) goes to the block orders as it is:
// their note shows its size and its bits.
TEST(Primitives, BusinessOrders) {
  struct Case {
    std::uint32_t w, h;
    bool fix;
    std::pair<std::uint8_t, std::uint8_t> block;
    bool marked;
    std::uint32_t grid_h;
  };
  const Case cases[] = {
      {30, 40, false, {3, 35}, false, 30},  // rows past the width are not marked
      {30, 40, true, {3, 35}, true, 40},
      {30, 30, false, {28, 29}, false, 30},  // bit 898 lies past the 112 bytes
      {30, 30, false, {25, 29}, true, 30},  // bit 895, the last of the bytes
  };
  for (const Case& c : cases) {
    ai_fx::Gangs g;
    g.w.game.city = plans_fx::city_of(c.w, c.h).game.city;
    g.w.faults.set("GA26", c.fix);
    sim::world::World copy = g.w;
    auto ctx = g.context();
    sim::core::draw_probe::start_notes();
    ctx.convert_biz_orders(1, 0, {bo::Blocks{{c.block}}});
    const auto notes = sim::core::draw_probe::take_notes().value_or(std::vector<std::string>{});
    const std::string what = base::cat(c.w, "x", c.h, " block ", c.block.first, ",", c.block.second);
    const auto grid = std::ranges::find_if(notes, [](const std::string& n) { return n.starts_with("G "); });
    ASSERT_NE(grid, notes.end()) << what;
    EXPECT_EQ(*grid, c.marked ? base::cat("G ", c.w, "x", c.grid_h, ":1:", c.block.first, ",", c.block.second, ";")
                              : base::cat("G ", c.w, "x", c.grid_h, ":0:"));
    // What the block orders made of it: no area on these plain blocks, and
    // two serials spent for a marked block's empty order.
    EXPECT_TRUE(ctx.jobs.empty()) << what;
    EXPECT_EQ(g.w.order_serial, static_cast<std::uint16_t>(copy.order_serial + (c.marked ? 2 : 0))) << what;
    EXPECT_EQ(g.w.rng, copy.rng) << what;
  }
  // Targets, spots and blocks in their order: the blocks' jobs take two
  // serials each and the extra serials of their orders, unrecorded. A city
  // record 20 blocks wide over the 20 x 20 tiles lines the block grid up
  // with the tiles: its two shops make an area.
  ai_fx::Fresh fresh;
  ai_fx::Shops g(1, {{6, 7}, {7, 6}});
  g.w.game.city.width = 20;
  g.w.game.city.height = 20;
  sim::world::World copy = g.w;
  copy.order_serial = static_cast<std::uint16_t>(copy.order_serial + 2);  // the target and the spot
  const auto blocks = sim::ai::block_orders::block_orders_world(copy, 0, 12, ai_fx::tiles(20, 20, {{6, 7}, {7, 6}}));
  const std::size_t n = blocks.areas.size();
  ASSERT_GE(n, 1u);
  auto ctx = g.context();
  ctx.records.push_back({1, {}});
  const std::uint16_t start = ctx.world.order_serial;
  ctx.convert_biz_orders(1, 3,
                         {bo::Target{std::nullopt, 5, 6, 2}, bo::Spot{7u | 8u << 16, 21}, bo::Blocks{{{6, 7}, {7, 6}}},
                          bo::Target{g.pool[0], 9, 9, 6}});
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 1 + 1 + 2 * n + blocks.extra + 1));
  ASSERT_EQ(ctx.jobs.size(), 3 + n);
  EXPECT_EQ(ctx.jobs[0].pos, sim::world::Pos::centre(5, 6));
  EXPECT_EQ(ctx.jobs[1].pos, sim::world::Pos::centre(7, 8));
  for (std::size_t k = 2; k < 2 + n; ++k) {
    EXPECT_EQ(ctx.jobs[k].crime, 12);
    EXPECT_EQ(ctx.jobs[k].men, 1);
    EXPECT_EQ(ctx.jobs[k].serial2, ctx.jobs[k].serial + 1);
    EXPECT_EQ(ctx.jobs[k].area, blocks.areas[k - 2]);
  }
  EXPECT_EQ(ctx.extra.tags, (std::vector<std::pair<std::size_t, std::uint16_t>>{{1, 4}}));
  EXPECT_EQ(ctx.extra.targets, (std::vector<std::pair<std::size_t, ai_fx::ObjId>>{{2 + n, g.pool[0]}}));
  EXPECT_EQ(ctx.records[0].serials.size(), 3 + n);  // the extra serials are not recorded
}

TEST(Primitives, TileByteOffTheMapAndFurtherPositions) {
  ai_fx::Gangs g;
  EXPECT_EQ(h::tile_byte_3c(g.w, -1, 0), 0);
  EXPECT_EQ(h::tile_byte_3c(g.w, 20, 0), 0);
  // A set-up's further entry: only a conversion names a second position.
  h::Further conversion{3, 1, static_cast<std::int32_t>(12u | 17u << 16), 0, 0, 9, 2, 44};
  h::Further priced{3, 0, 2500, 0, 0, 9, 3, 44};
  h::Further unpriced{3, 2, 0, 0, 0, 9, 0, 44};
  EXPECT_EQ(conversion.second_pos(), (std::pair<std::int16_t, std::int16_t>{12, 17}));
  EXPECT_EQ(priced.second_pos(), std::nullopt);
  EXPECT_EQ(unpriced.second_pos(), std::nullopt);
}

}  // namespace
