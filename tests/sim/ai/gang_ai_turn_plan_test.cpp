#include "sim/ai/gang_ai_turn.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"

namespace {

namespace at = sim::ai::gang_ai_turn;
namespace j = sim::ai::jobs;
using ai_fx::Class;
using ai_fx::ObjId;
using sim::plans::CheckError;
using sim::plans::CheckResult;
using Kind = CheckError::Kind;

// What the plan store's doubles answer and saw.
struct Store {
  std::deque<CheckResult> checks;  // run_check and ai_shrink_retry, in turn; Ok(0) when empty
  std::vector<std::string> calls;
  std::int32_t next_id = 1;
  std::size_t cars = 0;  // cars each new lieutenant is given at his first plan
  bool started = true;
  std::vector<std::uint8_t> kinds;  // the crime type of each plan filed
  std::vector<sim::plans::store::OrderCard> cards;
};
Store& store() {
  thread_local Store s;
  return s;
}

CheckResult next_check() {
  auto& s = store();
  if (s.checks.empty()) return 0;
  const CheckResult r = s.checks.front();
  s.checks.pop_front();
  return r;
}

CheckResult err(Kind k, std::int32_t other = 0) { return std::unexpected(CheckError{k, other}); }

j::PlanCalls doubles() {
  j::PlanCalls c;
  c.add_plan = [](sim::world::World& w, ObjId lt, const sim::plans::store::OrderCard& card, std::uint16_t&) {
    auto& s = store();
    s.calls.push_back("add");
    s.kinds.push_back(card.kind);
    s.cards.push_back(card);
    if (s.cars && w.obj(lt).child_list("vehicles").empty())
      for (std::size_t k = 0; k < s.cars; ++k)
        w.add_object(Class::Car, ai_fx::ObjData(formats::save::objects::vehicle::Car{}), ai_fx::Owner{lt, "vehicles"});
    return sim::plans::store::Added{0, s.next_id++, false};
  };
  c.run_check = [](sim::world::World&, ObjId, ObjId, std::uint16_t&) {
    store().calls.push_back("check");
    return sim::plans::checks::Checked{next_check(), sim::world::Pos::none()};
  };
  c.shrink_plan = [](sim::world::World&, ObjId, ObjId, std::int32_t, const sim::world::Pos&, std::uint16_t&) {
    store().calls.push_back("shrink");
    return std::pair<std::int32_t, std::optional<formats::save::objects::BitGrid>>{0, std::nullopt};
  };
  c.ai_shrink_retry = [](sim::world::World&, ObjId, ObjId, std::uint8_t, formats::save::objects::BitGrid& area,
                         const sim::world::Pos&, std::uint16_t&) {
    store().calls.push_back("retry");
    area.w = 1;
    return sim::plans::checks::Checked{next_check(), sim::world::Pos::none()};
  };
  c.remove_from = [](sim::world::World&, ObjId, sim::plans::store::List, std::int32_t id) {
    store().calls.push_back("remove " + std::to_string(id));
    return std::optional<std::uint8_t>{};
  };
  c.start_week_with = [](sim::world::World&, ObjId, std::uint16_t&) {
    store().calls.push_back("start");
    sim::orders::order_run::Started s;
    s.done = store().started ? 1 : 0;
    return s;
  };
  return c;
}

struct Plan : ai_fx::Gangs {
  ai_fx::Doubles d;
  sim::ai::tree_turn::TreeTurn tree;
  Plan() { store() = Store{}; }
  void job(std::int32_t node, std::uint8_t crime, bool area = false) {
    j::AiOrder o;
    o.node = node;
    o.crime = crime;
    o.men = 1;
    o.serial = o.serial2 = static_cast<std::uint16_t>(tree.jobs.size());
    if (area) o.area = ai_fx::tiles(20, 20, {{3, 3}});
    tree.jobs.push_back(o);
  }
  at::AiPlan run(const sim::ai::TurnOptions& o = {}) { return at::plan_jobs(w, 0, o, tree, doubles()); }
};

TEST(Planning, NoJobsStillStartsAndArms) {
  Plan p;
  const ObjId lt = *sim::gangs::roster::new_lieutenant(p.w, p.pool[0], false);
  sim::gangs::actions::attach(p.w, lt, p.ids.gang, "t1f_b");
  const auto plan = p.run();
  EXPECT_EQ(plan.jobs, 0u);
  EXPECT_EQ(plan.lieutenants, 0u);
  EXPECT_FALSE(plan.short_of_men);
  EXPECT_EQ(plan.recruit_orders, 0u);
  EXPECT_EQ(store().calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(plan.armed, 1u);
  EXPECT_EQ(ai_fx::script().calls, std::vector<std::string>{});  // no recruiting
}

TEST(Planning, GroupsWithoutALeaderAreShortOfMen) {
  Plan p;
  for (const ObjId h : p.pool) p.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
  p.job(5, 0);
  const auto before = p.w.rng;
  const auto plan = p.run();
  EXPECT_TRUE(plan.short_of_men);
  EXPECT_EQ(plan.lieutenants, 0u);
  EXPECT_TRUE(store().calls.empty());
  // 13 hoods: below 60, so the recruit goal is asked (and gives no area).
  EXPECT_EQ(ai_fx::script().calls, std::vector<std::string>{"recruit_node"});
  EXPECT_EQ(p.w.rng.drawn, before.drawn);
}

TEST(Planning, BombsRetryOnlyWithASecondJob) {
  {
    Plan p;
    p.job(5, 0);
    store().checks = {err(Kind::Bombs)};
    const auto plan = p.run();
    EXPECT_EQ(plan.failed, 1u);
    EXPECT_EQ(std::ranges::count(store().calls, std::string("add")), 1);
    EXPECT_EQ(p.gang().stock_explosives, 10u);
    const auto lts = ai_fx::list(p.w, p.ids.gang, "t1f_a");
    ASSERT_EQ(lts.size(), 1u);
    EXPECT_EQ(p.w.obj(lts[0]).data.get<Class::Lieutenant>()->stock_explosives, 1u);
  }
  Plan p;
  p.job(5, 0);
  p.job(5, 1);
  p.tree.jobs[0].pos = sim::world::Pos::at(7, 7, 48, 48);
  p.tree.jobs[1].pos = sim::world::Pos::at(7, 7, 48, 48);
  store().checks = {err(Kind::Bombs), err(Kind::Bombs), 0, 0};
  const auto plan = p.run();
  EXPECT_EQ(plan.failed, 2u);
  EXPECT_EQ(plan.placed, 2u);
  EXPECT_EQ(store().kinds.size(), 4u);
  EXPECT_EQ(store().kinds[2], store().kinds[0]);  // the first failed one again, after the other
  EXPECT_EQ(p.gang().stock_explosives, 10u);      // +5 once for the turn
}

TEST(Planning, AreaShrinkForTwelveNotThirteen) {
  struct Row {
    std::uint8_t crime;
    bool go3;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {12, false, {"add", "check", "retry", "start"}},
      {12, true, {"add", "check", "shrink", "check", "start"}},
      {13, false, {"add", "check", "remove 1", "start"}},
  };
  for (const Row& row : rows) {
    Plan p;
    p.job(5, row.crime, true);
    store().checks = {err(Kind::Time), 0};
    sim::ai::TurnOptions o;
    o.go3 = row.go3;
    const auto plan = p.run(o);
    EXPECT_EQ(store().calls, row.calls) << int(row.crime) << row.go3;
    EXPECT_EQ(plan.shrinks, row.crime == 12 ? 1u : 0u);
  }
}

TEST(Planning, CarsOrTheHireMask) {
  struct Row {
    CheckResult check;
    std::size_t cars;
    bool gang_car;
    bool hire_bit;
    bool attached;
    bool wants_car;
  };
  const Row rows[] = {
      {err(Kind::Men), 4, true, true, false, false},   // four cars: enough
      {err(Kind::Men), 3, true, false, true, false},   // three: the gang's first car
      {err(Kind::Men), 3, false, false, false, true},  // and without one a car is wanted
      {err(Kind::Other, -3), 3, true, false, true, false},
      {err(Kind::Other, -2), 0, true, true, false, false},
      {err(Kind::Money), 0, true, true, false, false},
  };
  for (const Row& row : rows) {
    Plan p;
    if (!row.gang_car) sim::gangs::actions::detach(p.w, p.ids.car);
    p.job(5, 2);
    store().cars = row.cars;
    store().checks = {row.check};
    const auto plan = p.run();
    EXPECT_EQ((p.gang().ai_hire_mask & 1u << 2) != 0, row.hire_bit) << row.cars;
    const auto lts = ai_fx::list(p.w, p.ids.gang, "t1f_a");
    ASSERT_EQ(lts.size(), 1u);
    const auto cars = ai_fx::list(p.w, lts[0], "vehicles");
    EXPECT_EQ(std::ranges::count(cars, p.ids.car) == 1, row.attached);
    EXPECT_EQ(p.gang().ai_wants_car != 0, row.wants_car);
    EXPECT_EQ(plan.short_of_men, row.check.error().kind == Kind::Men);
  }
}

TEST(Planning, TheQueueIsCutAtAThousandAttempts) {
  Plan p;
  p.job(5, 0);
  p.job(5, 0);
  for (int i = 0; i < 2000; ++i) store().checks.push_back(err(Kind::Bombs));
  const auto plan = p.run();
  EXPECT_EQ(store().kinds.size(), 1000u);
  EXPECT_EQ(plan.notes, (std::vector<std::string_view>{at::NOTE_RETRY_CUT}));
}

TEST(Planning, ALieutenantWhoseWeekDoesNotStartIsSacked) {
  Plan p;
  p.job(5, 0);
  store().started = false;
  const auto hoods = ai_fx::list(p.w, p.ids.gang, "hoods_a").size();
  const auto plan = p.run();
  EXPECT_EQ(plan.lieutenants, 1u);
  EXPECT_TRUE(ai_fx::list(p.w, p.ids.gang, "t1f_a").empty());
  EXPECT_LT(ai_fx::list(p.w, p.ids.gang, "hoods_a").size(), hoods);
}

TEST(Planning, RecruitingByTheHoodCount) {
  struct Row {
    std::size_t hoods;
    std::uint8_t level;
    bool recruits;
  };
  for (const Row& row : {Row{59, 0, true}, Row{60, 0, false}, Row{79, 1, true}, Row{80, 1, false}}) {
    Plan p;
    const ObjId lt = *sim::gangs::roster::new_lieutenant(p.w, p.pool[0], false);
    sim::gangs::actions::attach(p.w, lt, p.ids.gang, "t1f_b");
    while (ai_fx::list(p.w, p.ids.gang, "hoods_a").size() < row.hoods) {
      auto h = plans_fx::hood_at(3000 + static_cast<std::uint32_t>(p.w.objects.size()), 7, 8);
      h.base.flags = 1u << 18;  // busy: no leader is found
      p.w.add_object(Class::Hood, ai_fx::ObjData(h), ai_fx::Owner{p.ids.gang, "hoods_a"});
    }
    for (const ObjId h : ai_fx::list(p.w, p.ids.gang, "hoods_a"))
      p.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
    p.w.level = row.level;
    ai_fx::script().recruit = sim::ai::routines::BlockOrders{
        {ai_fx::tiles(20, 20, {{1, 1}}), ai_fx::tiles(20, 20, {{2, 2}}), ai_fx::tiles(20, 20, {{3, 3}})}, 2};
    p.job(5, 0);
    const std::uint16_t start = p.w.order_serial;
    const auto plan = p.run();
    EXPECT_EQ(plan.recruit_orders, row.recruits ? 3u : 0u) << row.hoods;
    if (!row.recruits) continue;
    // Level 0 keeps 1 of 3, level 1 keeps 2; each passes its check.
    EXPECT_EQ(plan.recruit_placed, row.level == 0 ? 1u : 2u);
    EXPECT_EQ(p.w.order_serial, static_cast<std::uint16_t>(start + 3 * 2 + 2));
    EXPECT_EQ(p.gang().tree.kind_flags[30], 0);
  }
}

}  // namespace

namespace {

TEST(Planning, CardsOfSetUpJobsAndTheOrderTables) {
  struct Row {
    std::uint8_t status;
    std::int32_t extra;
    std::optional<sim::world::Pos> second;
  };
  // A conversion (status 1) names its spot; a priced set-up (grade 3) or an
  // unpriced place none.
  for (const Row& row : {Row{1, static_cast<std::int32_t>(12u | 17u << 16), sim::world::Pos::centre(12, 17)},
                         Row{0, 2500, std::nullopt}, Row{2, 0, std::nullopt}}) {
    Plan p;
    p.job(5, 9);
    p.job(5, 0);
    p.tree.further.push_back(sim::ai::handlers::Further{0, row.status, row.extra, 3, 4, 9, 2, 44});
    p.tree.extra.targets = {{1, p.pool[4]}, {1, 100000}};  // a later pair wins; an object past the store is dropped
    p.tree.extra.values = {{0, 700}};
    p.tree.extra.tags = {{1, 4}};
    (void)p.run();
    ASSERT_EQ(store().cards.size(), 2u);
    const auto& set_up = store().cards[0].kind == 9 ? store().cards[0] : store().cards[1];
    const auto& other = store().cards[0].kind == 9 ? store().cards[1] : store().cards[0];
    EXPECT_EQ(set_up.f_48, 2);
    EXPECT_EQ(set_up.f_49, 44);
    EXPECT_EQ(set_up.money, 700);
    EXPECT_EQ(set_up.second_pos, row.second.value_or(sim::world::Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30)));
    EXPECT_EQ(other.f_48, 13);
    EXPECT_EQ(other.f_49, 0);
    EXPECT_EQ(other.flags, 4);
    EXPECT_EQ(other.target_person, p.pool[4]);
  }
}

TEST(Planning, TheRecruitGoalsPresentByteWithGa14) {
  for (const bool ga14 : {false, true}) {
    Plan p;
    for (const ObjId h : ai_fx::list(p.w, p.ids.gang, "hoods_a"))
      p.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
    p.gang().node_counts[4 * 30] = 1;  // a recruit goal of the tree stays
    p.gang().tree.kind_flags[30] = 1;
    p.job(5, 0);
    sim::ai::TurnOptions o;
    o.ga14 = ga14;
    (void)p.run(o);
    EXPECT_EQ(p.gang().node_counts[4 * 30], 1);
    EXPECT_EQ(p.gang().tree.kind_flags[30], ga14 ? 1 : 0);
  }
}

TEST(Planning, ASlotWithoutAGangStops) {
  Plan p;
  EXPECT_DEATH((void)at::ai_plan(p.w, 9), "gang slot holds a gang");
}

}  // namespace

namespace {

TEST(TurnPhases, PlanningNotesAndTheHireNote) {
  struct Row {
    std::uint8_t root;
    std::string note;
  };
  const Row rows[] = {
      {0, "GangTree_turn: the gang has no goal-tree root (not met in the shipped files)"},
      {12, "GangTree_turn: Rob Business (12) not run: GA5 (the original divides by zero; node kept)"},
      {29, "GangTree_turn: Obtain Info (29) not run: an empty target slot (uninitialised position; node kept)"},
      {57, "GangTree_turn: Attack IBusiness / LBusiness (55 / 57) not run: a strategy branch not ported (node kept)"},
      {2, "GangTree_turn: another goal handler that is not ported (node kept)"},
      {37, ""},
  };
  for (const Row& row : rows) {
    ai_fx::Gangs g;
    ai_fx::Doubles d;
    ai_fx::script().rob.robberies = std::nullopt;
    ai_fx::script().info.areas = std::nullopt;
    ai_fx::script().biz.orders = std::nullopt;
    if (row.root != 0) {
      formats::save::objects::person::TreeNode root;
      root.head.kind_word = row.root;
      g.gang().tree.root = root;
    }
    (void)at::take_plan_reports();  // drop what earlier turns in this process left
    const auto out = at::ai_turn_phase(g.w, 0, 7, {});
    EXPECT_EQ(out.note, row.note) << int(row.root);
    EXPECT_EQ(out.status, row.note.empty() ? sim::world::PhaseStatus::Done : sim::world::PhaseStatus::Partial);
    const auto reports = at::take_plan_reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(at::report_line(reports[0]).rfind("ai plan slot 0: jobs ", 0), 0u);
  }
  // Every hood busy: the hiring's partial note.
  ai_fx::Gangs g;
  for (const ObjId h : ai_fx::list(g.w, g.ids.gang, "hoods_a"))
    g.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
  const auto hire = at::ai_turn_phase(g.w, 0, 6, {});
  EXPECT_EQ(hire.status, sim::world::PhaseStatus::Partial);
  EXPECT_EQ(hire.note, "sim::gang_ai_turn: a branch was met that is not reproduced (squad lieutenant / every pool hood busy)");
}

TEST(TurnPhases, FinanceResetAndHostilityMemory) {
  ai_fx::Gangs g;
  auto& r = g.gang();
  r.legal_income = r.illegal_income = r.other_income = r.wages = r.tax = r.tax_paid = 9;
  r.f_500 = r.f_504 = r.f_508 = 9;
  const ObjId accountant =
      g.w.add_object(Class::Accountant, ai_fx::ObjData(ai_fx::p::Type1A{}), ai_fx::Owner{g.ids.gang, "t1a"});
  g.w.obj_mut(accountant).links.push_back({"+0xF4", {0, 0, 0}, sim::world::object::To{g.pool[0]}});
  g.w.obj_mut(accountant).links.push_back({"+0x74", {0, 0, 0}, sim::world::object::To{g.ids.gang}});
  EXPECT_EQ(at::ai_turn_phase(g.w, 0, 9, {}).status, sim::world::PhaseStatus::Done);
  for (const std::uint32_t v : {r.legal_income, r.illegal_income, r.other_income, r.wages, r.f_500, r.f_504, r.f_508,
                                r.tax, r.tax_paid})
    EXPECT_EQ(v, 0u);
  const auto& links = g.w.obj(accountant).links;
  EXPECT_TRUE(std::ranges::none_of(links, [](const auto& l) { return l.field == "+0xF4"; }));
  auto& gr = g.gang();
  gr.base.base.base.base.hostility.v[1] = 250;
  gr.hostility_memory[1] = 10;
  (void)at::ai_turn_phase(g.w, 0, 10, {});
  EXPECT_EQ(g.gang().base.base.base.base.hostility.v[1], 255);
  EXPECT_EQ(g.gang().hostility_memory[5], 10);
}

}  // namespace
