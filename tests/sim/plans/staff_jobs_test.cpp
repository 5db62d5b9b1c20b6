/*
 * Gives a lawyer and an accountant their jobs and checks the weekly verdict, the order records,
 * the queues read back and the price of a campaign. The check tests write job items straight into
 * the lawyer's record, so that they can hold types and sums of their choosing. The order tests
 * take the full path instead: a head is made with a running serial, given to the person, and read
 * back as a job. A result of zero or more from the check is the week's time, and a negative one is
 * a reason for refusal.
 */
#include "sim/plans/staff_jobs.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "sim/law/election_week.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/plans/areas.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace {

namespace sj = sim::plans::staff_jobs;
namespace oi = sim::orders::order_issue;
namespace p = formats::save::objects::person;
using plans_fx::Class;
using plans_fx::ObjData;
using plans_fx::ObjId;
using plans_fx::Owner;
using sim::world::object::Link;
using sim::world::object::To;

// The small world with a lawyer and the lawyer order types' times.
struct Lawyer {
  plans_fx::Ids ids;
  plans_fx::World w = plans_fx::world(&ids);
  ObjId lawyer = w.add_object(Class::Lawyer, ObjData(p::Type1B{}), Owner{ids.gang, "t1b"});

  Lawyer() {
    // The small world's table ends at type 29. The added times run from 380 to 430 and all differ,
    // so a total shows which jobs were counted.
    w.tables.crime_types.resize(44);
    for (std::size_t t = 38; t < 44; ++t) w.tables.crime_types[t].value1 = static_cast<std::int32_t>(10 * t);
  }
  // Replaces the whole job list, without the order functions and their duplicate check.
  void jobs(const std::vector<std::pair<std::uint8_t, std::int32_t>>& list) {
    auto& items = w.obj_mut(lawyer).data.get<Class::Lawyer>()->items;
    items.clear();
    for (const auto& [type, value] : list) {
      p::Type1BItem item;
      item.head.order_type = type;
      item.head.value = static_cast<std::uint32_t>(value);
      items.push_back(item);
    }
  }
  std::uint32_t total() const { return w.obj(lawyer).data.get<Class::Lawyer>()->week_time; }
};

// Bribes add up under the several-jobs rule and are compared one by one
// without it; timed jobs count once under the rule.
TEST(LawyerCheck, SeveralJobsRule) {
  struct Row {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::int32_t>> jobs;
    bool several;
    std::int32_t want;
  };
  // The gang has 1000 cash. Together the bribes need 1100 and fail, while apart each is affordable
  // and the time is 410 + 410 = 820. In the mixed row the 410 of type 41 is not added under the
  // rule, which leaves 380 + 430 = 810.
  const Row rows[] = {
      {"bribes 600 + 500 of 1000, added", {{41, 600}, {41, 500}}, true, -7},
      {"bribes 600 and 500 of 1000, apart", {{41, 600}, {41, 500}}, false, 820},
      {"three campaigns of time, once", {{38, 0}, {38, 0}, {38, 0}}, true, 380},
      {"three campaigns of time, thrice", {{38, 0}, {38, 0}, {38, 0}}, false, 1140},
      {"a bribe and a campaign, the first counts", {{38, 0}, {41, 0}, {43, 0}}, true, 380 + 430},
      {"no jobs", {}, true, 0},
      {"a type outside 38 to 43", {{37, 0}}, false, -1},
      {"a type above 43", {{44, 0}}, false, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Lawyer l;
    l.jobs(r.jobs);
    EXPECT_EQ(sj::lawyer_check_with(l.w, 0, l.lawyer, r.several), r.want);
    // The stored week time is compared only when the check succeeds, as a negative code is no
    // time.
    if (r.want >= 0) { EXPECT_EQ(l.total(), static_cast<std::uint32_t>(r.want)); }
  }
  Lawyer l;
  EXPECT_EQ(sj::lawyer_check(l.w, 0, l.ids.hoods[0]), -1);
}

TEST(LawyerCheck, WeekTimeLimit) {
  // Two jobs of 6000 make exactly 12000, which is still allowed; two of 6001 make 12002 and are
  // refused.
  for (const auto& [time, want] : {std::pair{6000, 12000}, std::pair{6001, -1}}) {
    Lawyer l;
    l.w.tables.crime_types[43].value1 = time;
    l.jobs({{43, 0}, {43, 0}});
    EXPECT_EQ(sj::lawyer_check(l.w, 0, l.lawyer), want) << time;
  }
}

TEST(LawyerCheck, Campaigns) {
  struct Row {
    const char* name;
    std::uint8_t week;
    bool candidate;
    std::int32_t want;
  };
  for (const Row r : {Row{"no election", 0, true, -9}, Row{"a candidate", 3, true, 400},
                      Row{"too late to join", 5, false, -1}}) {
    SCOPED_TRACE(r.name);
    Lawyer l;
    sim::law::election_week::RaceState race;
    race.week = r.week;
    // Slot 3 rather than the first, so the gang has to be looked for among the candidates.
    if (r.candidate) race.slots[3] = l.ids.gang;
    // The race is a local value until it is stored in the world, where the check reads it.
    sim::law::election_week::store(l.w, race);
    l.jobs({{40, 0}});
    EXPECT_EQ(sj::lawyer_check(l.w, 0, l.lawyer), r.want);
  }
}

TEST(LawyerJobs, HeadsAndTheJobList) {
  Lawyer l;
  // The largest 16-bit value, so that the first head wraps the serial to 0 and the second takes it
  // to 1.
  std::uint16_t serial = 65535;
  // One cell per tile of the 20 by 20 city. The head keeps one cell per block instead, so tile (7,
  // 7) becomes (1, 1) and tile (19, 19) becomes (3, 3).
  auto area = sim::plans::galloc(20, 20);
  sim::world::gset(area, 7, 7);    // block (1, 1)
  sim::world::gset(area, 19, 19);  // block (3, 3)
  const auto campaign = oi::lawyer_head(l.w, 26, 900, area, 0x102, serial);
  EXPECT_EQ(serial, 0);
  EXPECT_EQ(campaign.order_id, -1);
  EXPECT_EQ(campaign.g_79d59c, 0);
  EXPECT_EQ(campaign.order_type, 38);
  EXPECT_EQ(campaign.value, 0u);  // kept for 25 and 28 only
  EXPECT_EQ(sim::world::order_flags::stored(campaign), 0x120);
  EXPECT_EQ((std::pair{campaign.grid_28.w, campaign.grid_28.h}), (std::pair{4u, 4u}));
  EXPECT_TRUE(sim::world::gbit(campaign.grid_28, 1, 1));
  EXPECT_TRUE(sim::world::gbit(campaign.grid_28, 3, 3));
  // The count shows that no block besides those two was set.
  EXPECT_EQ(sim::plans::area_cells(campaign.grid_28), 2u);
  const auto bribe = oi::lawyer_head(l.w, 25, 600, std::nullopt, 0, serial);
  EXPECT_EQ(bribe.order_type, 41);
  EXPECT_EQ(bribe.value, 600u);
  EXPECT_TRUE(bribe.grid_28.data.empty());
  EXPECT_EQ(serial, 1);

  const auto [first, dup] = oi::lawyer_give(l.w, l.lawyer, bribe, true, l.ids.rival);
  const auto [second, dup2] = oi::lawyer_give(l.w, l.lawyer, campaign, false, std::nullopt);
  EXPECT_FALSE(dup || dup2);
  const auto jobs = oi::lawyer_jobs(l.w, l.lawyer);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].target, l.ids.rival);
  EXPECT_EQ(jobs[0].number, first);
  EXPECT_EQ(jobs[0].value, 600);
  EXPECT_EQ(jobs[0].type, 41);
  EXPECT_EQ(jobs[1].number, second);
  EXPECT_FALSE(jobs[1].target);
  EXPECT_EQ(jobs[1].area, campaign.grid_28);
  // Stored 0x08 (given) and 0x20 reads as program bits 5 and 0.
  EXPECT_EQ(jobs[1].flags, sim::world::order_flags::from_stored(0x128));
  EXPECT_TRUE(oi::lawyer_jobs(l.w, l.ids.hoods[0]).empty());
}

TEST(Audits, QueueAndDuplicates) {
  Lawyer l;
  const ObjId acc = l.w.add_object(Class::Accountant, ObjData(p::Type1A{}), Owner{l.ids.gang, "t1a"});
  EXPECT_TRUE(sj::accountant_queue(l.w, acc).empty());
  std::uint16_t serial = 40;
  EXPECT_EQ(oi::issue_audit(l.w, acc, l.ids.rival, 0, serial), (std::pair{true, false}));
  // A repeated audit is reported as a duplicate but still queued, and it uses up a serial: 40
  // becomes 42 after the two calls.
  EXPECT_EQ(oi::issue_audit(l.w, acc, l.ids.rival, 0, serial), (std::pair{true, true}));
  EXPECT_EQ(serial, 42);
  using Entry = std::pair<std::uint8_t, std::optional<ObjId>>;
  EXPECT_EQ(sj::accountant_queue(l.w, acc), (std::vector<Entry>{{36, l.ids.rival}, {36, l.ids.rival}}));
  // A car is no accountant, so the order is refused and no queue comes of it.
  EXPECT_EQ(oi::issue_audit(l.w, l.ids.car, l.ids.rival, 0, serial), (std::pair{false, false}));
  EXPECT_TRUE(sj::accountant_queue(l.w, l.ids.car).empty());
  EXPECT_TRUE(sj::accountant_queue(l.w, l.ids.gang).empty());

  const auto head = oi::audit_head(0x100, serial);
  EXPECT_EQ(head.order_type, 36);
  EXPECT_EQ(head.men, 1);
  EXPECT_EQ(sim::world::order_flags::stored(head), 0x100);
  EXPECT_EQ(sim::world::Pos::from_saved(head.pos_14), sim::world::Pos::none());
}

TEST(Prices, CampaignCost) {
  Lawyer l;
  EXPECT_EQ(sj::campaign_cost(l.w, 0), 0);
  EXPECT_EQ(sj::campaign_cost(l.w, 8), 0);
  auto* a = l.w.game.city.blocks.get_mut(0);
  auto* b = l.w.game.city.blocks.get_mut(5);
  auto* c = l.w.game.city.blocks.get_mut(6);
  a->land_value = 3;
  a->presence.v[2] = 1;
  b->land_value = 2;
  b->presence.v[2] = 9;
  c->land_value = 200;
  c->presence.v[1] = 1;
  // Blocks 0 and 5 add up to 3 + 2 = 5, and a quarter of that is 1 after truncation; quartering
  // each block first would give 0. The presence of 9 weighs no more than the 1. For index 1 it is
  // 200 / 4 = 50.
  EXPECT_EQ(sj::campaign_cost(l.w, 2), 1);
  EXPECT_EQ(sj::campaign_cost(l.w, 1), 50);
  plans_fx::World empty;
  EXPECT_EQ(sj::campaign_cost(empty, 0), 0);
}

}  // namespace
