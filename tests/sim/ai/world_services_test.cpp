/*
 * Checks the services that an AI turn's context offers to goal handlers: hiring lawyers and
 * accountants, giving out recruiting orders, bribes and business visits, and filling in election
 * shares. A test prepares a fixture city, takes a context on it, calls a service with a goal node,
 * and then looks at the result code, the jobs and the serials. State in the context and in the
 * routines' caches carries over between calls, so the order of calls within a test matters.
 */
#include "sim/ai/world_services.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/handlers.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/ai/staff_hire.hpp"
#include "sim/law/vote_filter.hpp"
#include "sim/world/links.hpp"

namespace {

namespace r = sim::ai::routines;
using ai_fx::Class;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using ai_fx::ObjId;

// The gang's city with doors and shops (to extort for money), the
// routines' caches empty.
struct Staff : ai_fx::Fresh, ai_fx::Shops {
  GoalTree tree;
  explicit Staff(std::vector<std::pair<int, int>> shops = {{6, 7}, {11, 7}, {13, 12}}) : Shops(1, std::move(shops)) {}
  // Puts the person in the gang's "any" list and not in a staff list, so he can be hired but is
  // not employed yet. Any class other than Lawyer gets the accountant's record.
  ObjId candidate(Class c) {
    const ObjId id = c == Class::Lawyer ? w.add_object(c, ai_fx::ObjData(ai_fx::p::Type1B{}), ai_fx::Owner{ids.gang, "any"})
                                     : w.add_object(c, ai_fx::ObjData(ai_fx::p::Type1A{}), ai_fx::Owner{ids.gang, "any"});
    return id;
  }
};

TEST(Recruiting, LawyerOnlyWhenThereIsNone) {
  Staff s;
  // Placed directly in "t1b", the list a hired lawyer ends up in. That alone must end the goal
  // with 0, before any job, child or draw.
  const ObjId lawyer = s.w.add_object(Class::Lawyer, ai_fx::ObjData(ai_fx::p::Type1B{}), ai_fx::Owner{s.ids.gang, "t1b"});
  (void)lawyer;
  const auto rng = s.w.rng;
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(39);
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 0);
  EXPECT_TRUE(ctx.jobs.empty());
  EXPECT_TRUE(ctx.ran.empty());
  EXPECT_EQ(s.w.rng, rng);
}

TEST(Recruiting, LawyerByPriceAndThenByOfficeTiles) {
  {
    // An unaffordable lawyer: a money child for his price.
    Staff s;
    const ObjId lawyer = s.candidate(Class::Lawyer);
    const std::int32_t price = sim::ai::staff_hire::lawyer_affordable(s.w, 0, lawyer).second;
    ASSERT_GT(price, 0);
    s.gang().wages = 100;  // not below cash / 20: the price counts
    // Income equal to the price is not enough. The next block adds 1 to the same price and the
    // lawyer is taken on.
    s.gang().legal_income = static_cast<std::uint32_t>(price);
    auto ctx = s.context();
    GoalNode n = s.tree.new_node(39);
    EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 1);
    EXPECT_TRUE(n.waiting);
    ASSERT_EQ(n.children.size(), 1u);
    EXPECT_EQ(n.children[0].kind, 1);
    EXPECT_EQ(n.children[0].word(0), price);
    EXPECT_TRUE(ai_fx::list(s.w, s.ids.gang, "t1b").empty());
  }
  {
    Staff s;
    const ObjId lawyer = s.candidate(Class::Lawyer);
    const std::int32_t price = sim::ai::staff_hire::lawyer_affordable(s.w, 0, lawyer).second;
    s.gang().wages = 100;
    s.gang().legal_income = static_cast<std::uint32_t>(price + 1);
    auto ctx = s.context();
    GoalNode n = s.tree.new_node(39);
    EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 2);
    EXPECT_EQ(ai_fx::list(s.w, s.ids.gang, "t1b"), std::vector<ObjId>{lawyer});  // taken on
  }
  // No lawyer among the candidates: recruiting orders at the office tiles,
  // the shop at (6, 7) a lawyer's office.
  Staff s;
  std::get<formats::save::city::body::Kind3>(plans_fx::tile(s.w, 6, 7).body).k3.business = 70;
  // The search is rehearsed on a copy, which gives the expected areas, the extra serials and the
  // generator state without using up draws of the world under test.
  sim::world::World copy = s.w;
  const auto offices = sim::ai::staff_hire::office_tiles(copy, 0, false);
  const auto orders = sim::ai::recruit::recruit_block_orders(copy, 0, offices);
  ASSERT_FALSE(orders.areas.empty());
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(39);
  // Read through the context just before the call, because the serials below are counted from
  // here.
  const std::uint16_t start = ctx.world.order_serial;
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, n), 2);
  EXPECT_TRUE(n.waiting);
  // Each area takes two serials, an empty order two more.
  ASSERT_EQ(ctx.jobs.size(), orders.areas.size());
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 2 * orders.areas.size() + orders.extra));
  for (std::size_t k = 0; k < ctx.jobs.size(); ++k) {
    EXPECT_EQ(ctx.jobs[k].crime, 15);
    // Job k holds the pair start + 2k and start + 2k + 1, so the second job has start + 2 and
    // start + 3.
    EXPECT_EQ(ctx.jobs[k].serial, static_cast<std::uint16_t>(start + 2 * k));
    EXPECT_EQ(ctx.jobs[k].serial2, static_cast<std::uint16_t>(start + 2 * k + 1));
    EXPECT_EQ(ctx.jobs[k].area, orders.areas[k]);
  }
  EXPECT_EQ(s.w.rng, copy.rng);  // the office search's draws
  // The second lawyer goal of the turn waits without searching again.
  const auto rng = s.w.rng;
  // The same context is used again on purpose: the result is still 2 and the node waits, but no
  // job is added and no draw is made.
  GoalNode again = s.tree.new_node(39);
  EXPECT_EQ(ctx.recruit_lawyer(s.tree, again), 2);
  EXPECT_TRUE(again.waiting);
  EXPECT_EQ(ctx.jobs.size(), orders.areas.size());
  EXPECT_EQ(s.w.rng, rng);
}

TEST(Recruiting, AccountantLowersTheTagEvenWithoutOffices) {
  Staff s(std::vector<std::pair<int, int>>{});  // no shop: no office
  auto ctx = s.context();
  GoalNode n = s.tree.new_node(53);
  n.job_tag = 2;
  // With no candidate and no office the goal fails, yet the tag has already gone from 2 to 252.
  EXPECT_EQ(ctx.recruit_accountant(n), 0);
  EXPECT_EQ(n.job_tag, 252);
  // Added after the failed call, in the same context. The next goal finds him and finishes with 2,
  // so the earlier failure does not block a later hire.
  const ObjId accountant = s.candidate(Class::Accountant);
  GoalNode m = s.tree.new_node(53);
  EXPECT_EQ(ctx.recruit_accountant(m), 2);
  EXPECT_EQ(ai_fx::list(s.w, s.ids.gang, "t1a"), std::vector<ObjId>{accountant});  // taken on
}

TEST(Recruiting, EmptyRecruitOrdersSpendTwoSerials) {
  Staff s;
  auto ctx = s.context();
  // A record for key 4 must exist beforehand, since the pushed orders leave their serial in it.
  ctx.records.push_back({4, {}});
  const std::uint16_t start = ctx.world.order_serial;
  ctx.push_recruit_orders(4, 0xFE, r::BlockOrders{{}, 2});
  EXPECT_EQ(ctx.world.order_serial, static_cast<std::uint16_t>(start + 2));
  // Two serials are spent on the empty order, but the record keeps just the first.
  EXPECT_EQ(ctx.records[0].serials, (std::vector<std::uint16_t>{start}));
  ctx.push_recruit_orders(4, 0xFE, r::BlockOrders{{ai_fx::tiles(20, 20, {{1, 1}})}, 0});
  // The tag byte 0xFE is read as a signed number, which makes the bonus -2.
  EXPECT_EQ(ctx.jobs.back().bonus, -2);
}

TEST(Services, AllowanceBribeJobsAndBusinessVisits) {
  // The gang's own business at (7, 7), visited when the businesses are run.
  ai_fx::Fresh fresh;
  ai_fx::Biz b;
  // Link 12 is the middle tile of the block: (7, 7) is column 2, row 2 inside it, and 2 + 5 * 2 =
  // 12.
  b.f.w.tile_links.find_mut(b.block(), 12)->controller = sim::world::object::To{b.f.ids.gang};
  auto& s = b.f;
  auto ctx = s.context();
  ctx.assets_set_allowance(-40);
  EXPECT_EQ(ctx.assets_allowance(), -40);
  GoalTree tree;
  GoalNode n = tree.new_node(41);
  n.job_tag = 3;
  ctx.assets_bribe_order(n, r::Bribe{s.pool[2], 900, 5, 6, 10, 20});
  ctx.assets_run_businesses(n);
  ASSERT_EQ(ctx.jobs.size(), 2u);
  EXPECT_EQ(ctx.jobs[0].crime, 17);
  EXPECT_EQ(ctx.jobs[0].pos, sim::world::Pos::at(5, 6, 10, 20));
  EXPECT_EQ(ctx.jobs[0].bonus, 3);
  // The sum of a bribe is kept beside the job list, paired with the index of its job, here 0.
  EXPECT_EQ(ctx.extra.values, (std::vector<std::pair<std::size_t, std::int32_t>>{{0, 900}}));
  EXPECT_EQ(ctx.jobs[1].crime, 2);
  EXPECT_EQ(ctx.jobs[1].pos, sim::world::Pos::centre(7, 7));
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Lawyer), 27);
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Accountant), 26);
  EXPECT_EQ(sim::ai::world_services::type_code(Class::Plain), 0);
}

TEST(Services, TwoCandidateShares) {
  Staff s;
  // This link names the object whose shares are worked out, and the direct call below passes the
  // same object.
  s.w.game_links = sim::world::GameLinks({sim::world::object::Link{"g_2554", {0, 0, 0}, sim::world::object::To{s.pool[0]}}});
  auto ctx = s.context();
  r::GangElection e;
  e.election.count = 2;
  ctx.election_shares(e);
  const auto shares = sim::law::vote_filter::two_candidate_shares_world(s.w, s.pool[0]);
  ASSERT_TRUE(shares);
  EXPECT_EQ(e.election.shares[0], shares->first);
  EXPECT_EQ(e.election.shares[1], shares->second);
  EXPECT_EQ(e.election.shares[0] + e.election.shares[1], 100);
  r::GangElection one;
  one.election.count = 1;
  // With a single candidate there is nothing to split, so the shares keep their default values.
  ctx.election_shares(one);
  EXPECT_EQ(one.election.shares, (sim::law::election::Shares{}));
}

}  // namespace
