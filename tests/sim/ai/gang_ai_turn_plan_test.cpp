#include "sim/ai/gang_ai_turn.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/ai/recruit.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/order_flags.hpp"

namespace {

namespace at = sim::ai::gang_ai_turn;
namespace j = sim::ai::jobs;
using ai_fx::Class;
using ai_fx::ObjId;
using sim::plans::CheckError;
using sim::plans::CheckResult;
using Kind = CheckError::Kind;

CheckResult err(Kind k, std::int32_t other = 0) { return std::unexpected(CheckError{k, other}); }

// The planning on the small city with the real plan store: the jobs of a
// tree turn, and what the new lieutenants were given.
struct Plan : ai_fx::Fresh, ai_fx::Gangs {
  sim::ai::tree_turn::TreeTurn tree;
  void job(std::int32_t node, std::uint8_t crime, bool area = false, std::uint8_t men = 1) {
    j::AiOrder o;
    o.node = node;
    o.crime = crime;
    o.men = men;
    o.pos = sim::world::Pos::at(7, 7, 48, 48);
    o.serial = o.serial2 = static_cast<std::uint16_t>(tree.jobs.size());
    if (area) o.area = ai_fx::tiles(20, 20, {{3, 3}});
    tree.jobs.push_back(o);
  }
  at::AiPlan run(const sim::ai::TurnOptions& o = {}) { return at::plan_jobs(w, 0, o, tree); }
  std::vector<ObjId> lieutenants() const { return ai_fx::list(w, ids.gang, "t1f_a"); }
  const formats::save::objects::person::Type1F& lt(ObjId id) const { return *w.obj(id).data.get<Class::Lieutenant>(); }
  // The crime types of the lieutenant's standing plans, in filing order.
  std::vector<std::uint8_t> kinds(ObjId id) const {
    std::vector<std::uint8_t> out;
    for (const auto& p : lt(id).plans_a) out.push_back(p.head.order_type);
    return out;
  }
  void add_cars(ObjId owner, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k)
      w.add_object(Class::Car, ai_fx::ObjData(formats::save::objects::vehicle::Car{}), ai_fx::Owner{owner, "vehicles"});
  }
};

TEST(Planning, NoJobsStillStartsAndArms) {
  Plan p;
  const ObjId lt = *sim::gangs::roster::new_lieutenant(p.w, p.pool[0], false);
  sim::gangs::actions::attach(p.w, lt, p.ids.gang, "t1f_b");
  ASSERT_FALSE(p.w.meeting_places.contains(lt));
  const auto plan = p.run();
  EXPECT_EQ(plan.jobs, 0u);
  EXPECT_EQ(plan.lieutenants, 0u);
  EXPECT_FALSE(plan.short_of_men);
  EXPECT_EQ(plan.recruit_orders, 0u);
  EXPECT_TRUE(p.lieutenants().empty());
  EXPECT_TRUE(p.w.meeting_places.contains(lt));  // his week was started
  EXPECT_EQ(plan.armed, 1u);
}

TEST(Planning, GroupsWithoutALeaderAreShortOfMen) {
  Plan p;
  for (const ObjId h : p.pool) p.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->flags |= 1u << 18;
  p.job(5, 0);
  const auto before = p.w.rng;
  const auto objects = p.w.objects.size();
  const auto serial = p.w.order_serial;
  const auto plan = p.run();
  EXPECT_TRUE(plan.short_of_men);
  EXPECT_EQ(plan.lieutenants, 0u);
  EXPECT_TRUE(p.lieutenants().empty());
  EXPECT_EQ(p.w.objects.size(), objects);
  // 13 hoods: below 60, so the recruit goal is asked: its pass takes a
  // serial and, with no recruiting place, gives no area.
  EXPECT_EQ(p.w.order_serial, static_cast<std::uint16_t>(serial + 1));
  EXPECT_EQ(plan.recruit_orders, 0u);
  EXPECT_EQ(p.w.rng.drawn, before.drawn);
}

// A new lieutenant holds no explosives: each bomb plan beyond his stock
// fails its check and gives him one more.
TEST(Planning, BombsRetryOnlyWithASecondJob) {
  {
    Plan p;
    p.job(5, 25);
    const auto plan = p.run();
    EXPECT_EQ(plan.failed, 1u);
    EXPECT_EQ(plan.placed, 0u);
    EXPECT_EQ(p.gang().stock_explosives, 10u);
    const auto lts = p.lieutenants();
    ASSERT_EQ(lts.size(), 1u);
    EXPECT_EQ(p.lt(lts[0]).stock_explosives, 1u);
    EXPECT_TRUE(p.lt(lts[0]).plans_b.empty());
  }
  Plan p;
  p.job(5, 25);
  p.job(5, 25);
  const auto plan = p.run();
  // The first fails, the second passes on the one bomb, the first fails
  // again beside it and passes on the second bomb.
  EXPECT_EQ(plan.failed, 2u);
  EXPECT_EQ(plan.placed, 2u);
  const auto lts = p.lieutenants();
  ASSERT_EQ(lts.size(), 1u);
  EXPECT_EQ(p.lt(lts[0]).stock_explosives, 2u);
  const auto& plans = p.lt(lts[0]).plans_b;  // the week's copies
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_NE(plans[0].head.serial, plans[1].head.serial);
  EXPECT_EQ(p.gang().stock_explosives, 10u);  // +5 once for the turn
}

// A robbery area of one tile in each of the 16 blocks takes longer than a
// week, a few blocks fit; type 13 takes longer than a week wherever it is.
// The plan's own shrinking (GO3) files the smaller area, which passes; the
// retry shrinks the job's area but checks the plans as they are stored.
TEST(Planning, AreaShrinkForTwelveNotThirteen) {
  struct Row {
    std::uint8_t crime;
    bool go3;
    std::size_t shrinks;
    bool placed;
    bool job_shrunk;
  };
  for (const Row& row : {Row{12, false, 1, false, true}, Row{12, true, 1, true, false}, Row{13, false, 0, false, false}}) {
    Plan p;
    p.w.tables.crime_types[12].value1 = 0;
    p.w.tables.crime_types[13].value1 = 13000;
    std::initializer_list<std::pair<int, int>> centres = {{2, 2},  {7, 2},  {12, 2},  {17, 2},  {2, 7},  {7, 7},
                                                          {12, 7}, {17, 7}, {2, 12},  {7, 12},  {12, 12}, {17, 12},
                                                          {2, 17}, {7, 17}, {12, 17}, {17, 17}};
    p.job(5, row.crime);
    p.tree.jobs[0].area = ai_fx::tiles(20, 20, centres);
    sim::ai::TurnOptions o;
    o.go3 = row.go3;
    const auto plan = p.run(o);
    SCOPED_TRACE(testing::Message() << int(row.crime) << row.go3);
    EXPECT_EQ(plan.shrinks, row.shrinks);
    EXPECT_EQ(plan.placed, row.placed ? 1u : 0u);
    EXPECT_EQ(plan.failed, row.placed ? 0u : 1u);
    EXPECT_EQ(plan.short_of_men, !row.placed);
    const std::int32_t job_cells = sim::plans::gcount(*plan.tree.jobs[0].area);
    EXPECT_EQ(job_cells < 16, row.job_shrunk);
    EXPECT_GT(job_cells, 0);
    const auto lts = p.lieutenants();
    ASSERT_EQ(lts.size(), 1u);
    const auto& plans = p.lt(lts[0]).plans_b;
    ASSERT_EQ(plans.size(), row.placed ? 1u : 0u);
    if (!row.placed) continue;
    const std::int32_t plan_cells = sim::plans::gcount(plans[0].head.grid_28);
    EXPECT_GT(plan_cells, 0);
    EXPECT_LT(plan_cells, 16);
  }
}

TEST(Planning, TheRefusalsThatACarMayMend) {
  struct Row {
    CheckResult check;
    bool car;
  };
  const Row rows[] = {
      {err(Kind::Men), true},   {err(Kind::Other, -3), true}, {err(Kind::Other, -2), false},
      {err(Kind::Money), false}, {err(Kind::Time), false},      {err(Kind::Bombs), false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(at::car_may_help(row.check.error()), row.car) << sim::plans::check_code(row.check);
}

TEST(Planning, CarsOrTheHireMask) {
  struct Row {
    std::uint8_t crime;
    std::uint8_t men;
    std::size_t gang_cars;
    std::size_t jobs;
    std::size_t lt_cars;
    bool hire_bit;
    bool wants_car;
    bool short_of_men;
  };
  const Row rows[] = {
      {0, 20, 6, 2, 4, true, false, true},    // the gang's cars until he has four: then enough
      {0, 20, 1, 1, 1, false, false, true},   // the gang's first car
      {0, 20, 0, 1, 0, false, true, true},    // and without one a car is wanted
      {6, 1, 1, 1, 0, true, false, false},    // too little money
      {23, 3, 1, 1, 0, true, false, false},   // too few weapons
  };
  for (const Row& row : rows) {
    Plan p;
    sim::gangs::actions::detach(p.w, p.ids.car);
    p.add_cars(p.ids.gang, row.gang_cars);
    p.w.reindex();
    // A second job joins the group of a first of nine men, which passes.
    if (row.jobs == 2) p.job(5, 0, false, 9);
    p.job(5, row.crime, false, row.men);
    if (row.crime == 6) p.tree.extra.values = {{0, 5000}};  // of the 1000 in cash
    const auto plan = p.run();
    SCOPED_TRACE(int(row.crime));
    EXPECT_EQ((p.gang().ai_hire_mask & 1u << row.crime) != 0, row.hire_bit);
    const auto lts = p.lieutenants();
    ASSERT_EQ(lts.size(), 1u);
    EXPECT_EQ(ai_fx::list(p.w, lts[0], "vehicles").size(), row.lt_cars);
    EXPECT_EQ(p.gang().ai_wants_car != 0, row.wants_car);
    EXPECT_EQ(plan.short_of_men, row.short_of_men);
    EXPECT_EQ(plan.placed, row.jobs - 1);
  }
}

// More than a thousand jobs of one node in one group (a crime type that
// adds no men) that each fail their check for want of money.
TEST(Planning, TheQueueIsCutAtAThousandAttempts) {
  Plan p;
  for (int i = 0; i < 1001; ++i) p.job(5, 8);
  p.tree.extra.values.clear();
  for (std::size_t i = 0; i < 1001; ++i) p.tree.extra.values.emplace_back(i, 5000);
  const auto plan = p.run();
  EXPECT_EQ(plan.failed + plan.placed, 1000u);
  EXPECT_EQ(plan.notes, (std::vector<std::string_view>{at::NOTE_RETRY_CUT}));
}

// A whole-week job of two men whose second man the week start's pick cannot
// find (his hoods worth nothing, the pick's noise below zero) stops the
// start: the lieutenant is sacked.
TEST(Planning, ALieutenantWhoseWeekDoesNotStartIsSacked) {
  Plan p;
  for (const ObjId h : p.pool) p.w.obj_mut(h).data.part<ai_fx::p::HoodBase>()->intelligence = 0;
  p.job(5, 0, false, 2);
  const auto hoods = ai_fx::list(p.w, p.ids.gang, "hoods_a").size();
  const auto plan = p.run();
  EXPECT_EQ(plan.lieutenants, 1u);
  EXPECT_EQ(plan.placed, 1u);
  EXPECT_TRUE(p.lieutenants().empty());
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
    // Thirteen recruiting offices over the city, all within the budget: the
    // recruit goal cuts them into three areas.
    sim::world::assets::GameAssets doors;
    doors.record_bytes = {{0, 0, 0, 0}};
    p.w.assets = std::move(doors);
    for (const auto& [x, y] : {std::pair{6, 7}, {11, 7}, {13, 12}, {16, 16}, {1, 16}, {16, 1}, {1, 1}, {1, 8}, {8, 1},
                              {16, 8}, {8, 16}, {18, 18}, {3, 3}}) {
      auto& t = plans_fx::tile(p.w, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
      t = plans_fx::tile_of(3, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
      std::get<formats::save::city::body::Kind3>(t.body).k3.business = 57;
    }
    p.w.order_budgets->add({15, 40, 32, 200, 160, 1500}, 13);
    sim::world::World copy = p.w;
    const auto found = sim::ai::recruit::recruit_node(copy, 0);
    ASSERT_EQ(found.areas.size(), 3u);
    p.job(5, 0);
    const std::uint16_t start = p.w.order_serial;
    const auto plan = p.run();
    EXPECT_EQ(plan.recruit_orders, row.recruits ? 3u : 0u) << row.hoods;
    if (!row.recruits) continue;
    // Level 0 keeps half of the sorted jobs, level 1 three quarters (one at
    // least); what is kept passes its check.
    EXPECT_GE(plan.recruit_placed, 1u);
    EXPECT_LE(plan.recruit_placed, row.level == 0 ? 1u : 2u);
    // The jobs are numbered in pairs from the world's serial, and the
    // serials of an empty order are spent too.
    const auto& plans = p.lt(lt).plans_b;
    ASSERT_EQ(plans.size(), plan.recruit_placed);
    for (const auto& rec : plans) {
      const auto first = static_cast<std::uint16_t>(rec.head.order_id - start);
      EXPECT_TRUE(first == 1 || first == 3 || first == 5) << first;  // after the pass's own serial
      EXPECT_EQ(static_cast<std::uint16_t>(rec.head.serial), static_cast<std::uint16_t>(rec.head.order_id + 1));
    }
    EXPECT_GE(static_cast<std::uint16_t>(p.w.order_serial - start), 3 * 2 + found.extra);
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
    const auto lts = p.lieutenants();
    ASSERT_EQ(lts.size(), 1u);
    const auto& plans = p.lt(lts[0]).plans_b;  // the week's copies of the two plans filed
    ASSERT_EQ(plans.size(), 2u);
    const std::size_t s = plans[0].head.order_type == 9 ? 0 : 1;
    const auto& set_up = plans[s].head;
    const auto& other = plans[1 - s].head;
    EXPECT_EQ(set_up.setup_kind, 2);
    EXPECT_EQ(set_up.f_49, 44);
    EXPECT_EQ(set_up.value.v, 700u);
    EXPECT_EQ(sim::world::Pos::from_saved(set_up.pos_4a),
              row.second.value_or(sim::world::Pos::at(0xFFFF, 0xFFFF, 0x30, 0x30)));
    EXPECT_EQ(other.setup_kind, 13);
    EXPECT_EQ(other.f_49, 0);
    EXPECT_EQ(sim::world::order_flags::stored(other) & sim::world::order_flags::card_to_stored(4),
              sim::world::order_flags::card_to_stored(4));
    EXPECT_EQ(sim::plans::store::plan_link(p.w, lts[0], sim::plans::store::LINKS[1].head, 1 - s), p.pool[4]);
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
  // The note of each goal kind that can be left to run without its handler.
  const std::pair<std::uint8_t, std::string_view> notes[] = {
      {12, "GangTree_turn: Rob Business (12) not run: GA5 (the original divides by zero; node kept)"},
      {29, "GangTree_turn: Obtain Info (29) not run: an empty target slot (uninitialised position; node kept)"},
      {36, "GangTree_turn: Bribe (36) not run: no bribe input (node kept)"},
      {55, "GangTree_turn: Attack IBusiness / LBusiness (55 / 57) not run: a strategy branch not ported (node kept)"},
      {57, "GangTree_turn: Attack IBusiness / LBusiness (55 / 57) not run: a strategy branch not ported (node kept)"},
      {2, "GangTree_turn: another goal handler that is not ported (node kept)"},
  };
  for (const auto& [kind, note] : notes) EXPECT_EQ(at::unhandled_note(kind), note) << int(kind);
  // The planning phase on a root of the kind. A shop in block (0, 0), where
  // a tile's place within its block is the tile itself, is a candidate
  // without GA16; the gang of 14 asks for more picks than it gives: the
  // robbery is left to run.
  struct Row {
    std::uint8_t root;
    std::string note;
  };
  const Row rows[] = {
      {0, "GangTree_turn: the gang has no goal-tree root (not met in the shipped files)"},
      {12, std::string(at::unhandled_note(12))},
      {2, std::string(at::unhandled_note(2))},
      {37, ""},
  };
  for (const Row& row : rows) {
    ai_fx::Fresh fresh;
    ai_fx::Gangs g;
    sim::world::assets::GameAssets a;
    a.record_bytes = {{0, 0, 0, 0}};
    g.w.assets = std::move(a);
    plans_fx::tile(g.w, 1, 2) = plans_fx::tile_of(3, 1, 2);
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
