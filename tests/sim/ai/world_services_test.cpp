#include "sim/ai/world_services.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/world/links.hpp"

namespace {

namespace r = sim::ai::routines;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjId;
using ai_fx::script;

struct Staff : ai_fx::Gangs {
  ai_fx::Doubles d;
  GoalTree tree;
  ObjId candidate(Class c) {
    const ObjId id = c == Class::Lawyer ? w.add_object(c, ai_fx::ObjData(ai_fx::p::Type1B{}), ai_fx::Owner{ids.gang, "any"})
                                     : w.add_object(c, ai_fx::ObjData(ai_fx::p::Type1A{}), ai_fx::Owner{ids.gang, "any"});
    return id;
  }
};

TEST(Recruiting, LawyerOnlyWhenThereIsNone) {
  Staff s;
  const ObjId lawyer = s.w.add_object(Class::Lawyer, ai_fx::ObjData(ai_fx::p::Type1B{}), ai_fx::Owner{s.ids.gang, "t1b"});
  (void)lawyer;
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(39);
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 0);
  EXPECT_TRUE(script().calls.empty());
}

TEST(Recruiting, LawyerByPriceAndThenByOfficeTiles) {
  {
    // An unaffordable lawyer: a money child for his price.
    Staff s;
    s.candidate(Class::Lawyer);
    s.gang().wages = 100;  // not below cash / 20: the price counts
    s.gang().legal_income = 500;
    script().lawyer_price = 10000;
    auto ctx = s.context();
    GoalNode n = s.tree.new_node(39);
    EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 1);
    EXPECT_TRUE(n.waiting);
    ASSERT_EQ(n.children.size(), 1u);
    EXPECT_EQ(n.children[0].kind, 1);
    EXPECT_EQ(n.children[0].word(0), 10000);
  }
  {
    Staff s;
    s.candidate(Class::Lawyer);
    s.gang().wages = 100;
    s.gang().legal_income = 500;
    script().lawyer_price = 10;
    auto ctx = s.context();
    GoalNode n = s.tree.new_node(39);
    EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 2);
    EXPECT_EQ(std::ranges::count(script().calls, std::string("take_candidate")), 1);
  }
  // No lawyer among the candidates: recruiting orders at the office tiles.
  Staff s;
  script().office = ai_fx::tiles(20, 20, {{3, 3}});
  script().recruit = r::BlockOrders{{ai_fx::tiles(20, 20, {{3, 3}}), ai_fx::tiles(20, 20, {{4, 4}})}, 0};
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(39);
  const std::uint16_t start = ctx.world.order_serial;
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 2);
  EXPECT_TRUE(n.waiting);
  // Two areas take four serials.
  ASSERT_EQ(ctx.jobs.size(), 2u);
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 4));
  EXPECT_EQ(ctx.jobs[1].serial, static_cast<std::uint16_t>(start + 2));
  EXPECT_EQ(ctx.jobs[1].serial2, static_cast<std::uint16_t>(start + 3));
  EXPECT_EQ(ctx.jobs[0].crime, 15);
  // The second lawyer goal of the turn waits without searching again.
  script().calls.clear();
  GoalNode again = s.tree.new_node(39);
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, again), 2);
  EXPECT_TRUE(again.waiting);
  EXPECT_TRUE(script().calls.empty());
}

TEST(Recruiting, AccountantLowersTheTagEvenWithoutOffices) {
  Staff s;
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(53);
  n.job_tag = 2;
  EXPECT_EQ(ctx.recruit_accountant(n), 0);
  EXPECT_EQ(n.job_tag, 252);
  s.candidate(Class::Accountant);
  GoalNode m = s.tree.new_node(53);
  EXPECT_EQ(ctx.recruit_accountant(m), 2);
  EXPECT_EQ(script().calls.back(), "take_candidate");
}

TEST(Recruiting, EmptyRecruitOrdersSpendTwoSerials) {
  Staff s;
  script().recruit = r::BlockOrders{{}, 2};
  auto ctx = s.context();
  ctx.records.push_back({4, {}});
  const std::uint16_t start = ctx.world.order_serial;
  ctx.push_recruit_orders(4, 0xFE, script().recruit);
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 2));
  EXPECT_EQ(ctx.records[0].serials, (std::vector<std::uint16_t>{start}));
  script().recruit = r::BlockOrders{{ai_fx::tiles(20, 20, {{1, 1}})}, 0};
  ctx.push_recruit_orders(4, 0xFE, script().recruit);
  EXPECT_EQ(ctx.jobs.back().bonus, -2);
}

TEST(Services, AllowanceBribeJobsAndBusinessVisits) {
  Staff s;
  auto& t = base::thread_table<r::Routines>();
  t.run_businesses_world = [](ai_fx::World&, std::uint32_t) { return std::vector<std::uint32_t>{3u | 4u << 16}; };
  auto ctx = s.context();
  ctx.assets_set_allowance(-40);
  EXPECT_EQ(ctx.assets_allowance(), -40);
  GoalNode n = s.tree.new_node(41);
  n.job_tag = 3;
  ctx.assets_bribe_order(n, r::Bribe{s.pool[2], 900, 5, 6, 10, 20});
  ctx.assets_run_businesses(n);
  ASSERT_EQ(ctx.jobs.size(), 2u);
  EXPECT_EQ(ctx.jobs[0].crime, 17);
  EXPECT_EQ(ctx.jobs[0].pos, sim::world::Pos::at(5, 6, 10, 20));
  EXPECT_EQ(ctx.jobs[0].bonus, 3);
  EXPECT_EQ(ctx.extra.values, (std::vector<std::pair<std::size_t, std::int32_t>>{{0, 900}}));
  EXPECT_EQ(ctx.jobs[1].crime, 2);
  EXPECT_EQ(ctx.jobs[1].pos, sim::world::Pos::centre(3, 4));
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Lawyer), 27);
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Accountant), 26);
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Plain), 0);
}

TEST(Services, TwoCandidateShares) {
  Staff s;
  s.w.game_links = sim::world::GameLinks({sim::world::object::Link{"g_2554", {0, 0, 0}, sim::world::object::To{s.pool[0]}}});
  auto ctx = s.context();
  r::GangElection e;
  e.election.count = 2;
  ctx.election_shares(e);
  EXPECT_EQ(e.election.shares[0], 60);
  EXPECT_EQ(e.election.shares[1], 40);
  r::GangElection one;
  one.election.count = 1;
  ctx.election_shares(one);
  EXPECT_EQ(one.election.shares, (sim::law::election::Shares{}));
}

}  // namespace
