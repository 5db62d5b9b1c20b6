#include "sim/ai/handlers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ai_fx.hpp"

namespace {

namespace h = sim::ai::handlers;
namespace bo = sim::ai::biz_order;
using ai_fx::BitGrid;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::script;

struct Row {
  std::uint8_t kind;
  std::int32_t status;
  std::vector<std::string> first_calls;  // the routines it calls first, in order
};

TEST(Dispatch, EveryKindOfTheTable) {
  const std::set<std::uint8_t> unhandled = {2, 11, 16, 17, 27, 28, 33, 35, 42, 44, 47, 48, 51, 52, 61, 200};
  const std::vector<Row> rows = {
      {0, 0, {}}, {1, 2, {}}, {3, 2, {"buy_legal"}}, {4, 0, {}}, {5, 0, {}}, {6, 2, {"set_up_illegal"}},
      {7, 2, {"protection"}}, {8, 2, {"protection"}}, {9, 0, {}}, {10, 0, {}}, {12, 2, {"rob_business_world_with"}},
      {13, 2, {"protection"}}, {14, 2, {}}, {15, 2, {"extort_node"}}, {18, 2, {"protection"}},
      {19, 2, {"protection"}}, {20, 0, {}}, {21, 2, {"protection"}}, {22, 1, {}}, {23, 0, {}}, {24, 1, {}},
      {25, 1, {}}, {26, 2, {"attack_enemy_input", "attack_enemy"}}, {29, 2, {"obtain_info_world"}},
      {30, 0, {"recruit_node"}}, {31, 1, {"officials_input", "officials"}}, {32, 2, {"fbi_suspicion", "fbi"}},
      {34, 2, {"court_cases"}}, {36, 0, {}}, {37, 0, {"donate_place"}}, {38, 2, {"police_chief"}},
      {39, 0, {"office_tiles"}}, {40, 2, {}}, {41, 1, {"assets_world"}}, {43, 2, {"new_hq"}}, {45, 1, {}},
      {46, 2, {"buy_vehicles_world", "buy_vehicles"}}, {49, 1, {}}, {50, 2, {"elections"}},
      {53, 0, {"office_tiles"}}, {54, 2, {"attack_robbery_world"}}, {55, 2, {"attack_business"}},
      {56, 2, {"attack_protection_world"}}, {57, 2, {"attack_business"}},
      {58, 2, {"attack_accounts_input", "attack_accounts"}}, {59, 2, {"stop_winner_world"}},
      {60, 2, {"hit_boss_input"}},
  };
  std::set<std::uint8_t> seen;
  auto check = [&](std::uint8_t kind, std::int32_t status, const std::vector<std::string>& first) {
    ai_fx::Gangs g;
    ai_fx::Doubles d;
    auto ctx = g.context();
    GoalTree tree;
    GoalNode node = tree.new_node(kind);
    EXPECT_EQ(ctx.run(tree, node), status) << int(kind);
    ASSERT_FALSE(ctx.ran.empty());
    EXPECT_EQ(ctx.ran.front(), kind);
    EXPECT_EQ(!ctx.unhandled.empty() && ctx.unhandled.front() == kind, unhandled.contains(kind)) << int(kind);
    const auto& calls = script().calls;
    ASSERT_GE(calls.size(), first.size()) << int(kind);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(first.size())), first)
        << int(kind);
    if (first.empty() && unhandled.contains(kind)) {
      EXPECT_TRUE(calls.empty());
    }
    EXPECT_TRUE(ctx.records.empty());
    seen.insert(kind);
  };
  for (const Row& r : rows) check(r.kind, r.status, r.first_calls);
  for (const std::uint8_t k : unhandled) check(k, 1, {});
  for (std::uint8_t k = 0; k <= 61; ++k) EXPECT_TRUE(seen.contains(k)) << int(k);
}

TEST(Dispatch, AChildsJobsGoToItsOwnRecord) {
  ai_fx::Gangs g;
  ai_fx::Doubles d;
  script().extort = sim::ai::routines::BlockOrders{{ai_fx::tiles(4, 4, {{1, 1}}), ai_fx::tiles(4, 4, {{2, 2}})}, 0};
  auto ctx = g.context();
  GoalTree tree;
  tree.serial = 7;
  GoalNode node = tree.new_node(22);  // serial 8
  // A kind-14 node asking for three more blocks makes a kind-15 child.
  GoalNode more = tree.new_node(14);
  more.data[0] = 3;
  ASSERT_EQ(ctx.run(tree, more), 1);
  ASSERT_EQ(ctx.jobs.size(), 2u);
  EXPECT_EQ(ctx.jobs[0].crime, 18);
  EXPECT_EQ(ctx.jobs[0].serial2, ctx.jobs[0].serial + 1);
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

TEST(Primitives, BusinessOrders) {
  struct Case {
    std::uint32_t w, h;
    bool fix;
    std::pair<std::uint8_t, std::uint8_t> block;
    bool marked;
    std::size_t bytes;
  };
  const Case cases[] = {
      {30, 40, false, {3, 35}, false, 112},  // rows past the width are not marked
      {30, 40, true, {3, 35}, true, 150},
      {30, 30, false, {28, 29}, false, 112},  // bit 898 lies past the 112 bytes
      {30, 30, false, {25, 29}, true, 112},  // bit 895, the last of the bytes
  };
  for (const Case& c : cases) {
    ai_fx::Gangs g;
    g.w.game.city.width = c.w;
    g.w.game.city.height = c.h;
    ai_fx::Doubles d;
    g.w.faults.set("GA26", c.fix);
    auto ctx = g.context();
    ctx.convert_biz_orders(1, 0, {bo::Blocks{{c.block}}});
    const BitGrid& grid = script().block_grid;
    EXPECT_EQ(grid.data.size(), c.bytes);
    EXPECT_EQ(sim::world::gbit(grid, c.block.first, c.block.second), c.marked) << c.w << "x" << c.h;
  }
  ai_fx::Gangs g;
  ai_fx::Doubles d;
  script().blocks = {{ai_fx::tiles(4, 4, {{1, 1}}), ai_fx::tiles(4, 4, {{2, 1}}), ai_fx::tiles(4, 4, {{3, 1}})}, 2};
  auto ctx = g.context();
  ctx.records.push_back({1, {}});
  const std::uint16_t start = ctx.world.order_serial;
  ctx.convert_biz_orders(1, 3,
                         {bo::Target{std::nullopt, 5, 6, 2}, bo::Spot{7u | 8u << 16, 21}, bo::Blocks{{{1, 1}}},
                          bo::Target{g.pool[0], 9, 9, 6}});
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 1 + 1 + 8 + 1));
  ASSERT_EQ(ctx.jobs.size(), 6u);
  EXPECT_EQ(ctx.jobs[0].pos, sim::world::Pos::centre(5, 6));
  EXPECT_EQ(ctx.jobs[1].pos, sim::world::Pos::centre(7, 8));
  for (std::size_t k = 2; k < 5; ++k) {
    EXPECT_EQ(ctx.jobs[k].crime, 12);
    EXPECT_EQ(ctx.jobs[k].men, 1);
    EXPECT_EQ(ctx.jobs[k].serial2, ctx.jobs[k].serial + 1);
    EXPECT_TRUE(ctx.jobs[k].area);
  }
  EXPECT_EQ(ctx.extra.tags, (std::vector<std::pair<std::size_t, std::uint16_t>>{{1, 4}}));
  EXPECT_EQ(ctx.extra.targets, (std::vector<std::pair<std::size_t, ai_fx::ObjId>>{{5, g.pool[0]}}));
  EXPECT_EQ(ctx.records[0].serials.size(), 6u);  // the extra serials are not recorded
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
