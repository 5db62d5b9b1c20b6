#include "sim/ai/jobs.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/core/draw_trace_sink.hpp"
#include "sim/plans/areas.hpp"
#include "sim/plans/plans_fx.hpp"
#include "sim/world/grid.hpp"

namespace {

namespace j = sim::ai::jobs;
using sim::ai::hire::HoodView;
using sim::core::rng::GameRng;

std::vector<j::PlanOrder> same_node(std::size_t n, std::uint8_t crime, std::uint8_t men, std::int32_t bonus = 0) {
  return std::vector<j::PlanOrder>(n, j::PlanOrder{7, bonus, crime, men});
}

TEST(Grouping, ElevenOneManJobsMakeTwoGroups) {
  std::vector<std::uint8_t> ranks(30, 0);
  ranks[0] = 3;
  for (const bool fix : {false, true}) {
    const auto groups = j::group_jobs_with(same_node(11, 0, 1, 2), ranks, fix);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].orders.size(), 10u);
    EXPECT_EQ(groups[0].men, 10);
    EXPECT_EQ(groups[0].rank, fix ? 5 : 3);  // min(start, rank + bonus)
    EXPECT_EQ(groups[1].orders, (std::vector<std::size_t>{10}));
    EXPECT_EQ(groups[1].rank, 4 + 3 + (fix ? 2 : 0));
  }
}

TEST(Grouping, UncountedCrimeCarriesThePreviousMenWithoutTheSwitch) {
  const std::vector<std::uint8_t> ranks;
  const std::vector<j::PlanOrder> orders = {{1, 0, 0, 4}, {1, 0, 3, 9}};
  EXPECT_EQ(j::group_jobs_with(orders, ranks, false)[0].men, 8);
  EXPECT_EQ(j::group_jobs_with(orders, ranks, true)[0].men, 4);
  // Other nodes make their own groups.
  const std::vector<j::PlanOrder> two = {{1, 0, 0, 1}, {2, 0, 0, 1}, {1, 0, 0, 1}};
  const auto g = j::group_jobs(two, ranks);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].orders, (std::vector<std::size_t>{0, 2}));
}

TEST(Grouping, SortByRankDraws) {
  std::vector<j::Job> jobs(3);
  jobs[0].rank = 5;
  jobs[1].rank = -2;
  jobs[2].rank = 1;
  for (std::size_t k = 0; k < 3; ++k) jobs[k].node = static_cast<std::int32_t>(k);
  GameRng rng{31};
  j::sort_jobs(jobs, rng);
  EXPECT_EQ(jobs[0].rank, -2);
  EXPECT_EQ(jobs[1].rank, 1);
  EXPECT_EQ(jobs[2].rank, 5);
  EXPECT_GT(rng.drawn, 0u);
  std::vector<j::Job> one(1);
  GameRng quiet{31};
  j::sort_jobs(one, quiet);
  EXPECT_EQ(quiet.drawn, 0u);
}

TEST(JobOrder, RanksThenDistances) {
  int asked = 0;
  const auto d = [&](j::Distances v) {
    return [&, v] {
      ++asked;
      return v;
    };
  };
  EXPECT_EQ(j::job_order_cmp(1, 2, d({0, 0})), -1);
  EXPECT_EQ(j::job_order_cmp(3, 2, d({0, 0})), 1);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(j::job_order_cmp(2, 2, d({7, 7})), 0);
  EXPECT_EQ(j::job_order_cmp(2, 2, d({1, 7})), -1);
  EXPECT_EQ(asked, 2);
}

TEST(JobOrder, DistanceFromHomeAndItsOverflow) {
  auto w = plans_fx::world();
  const auto map = w.place_map_shared();
  j::AiOrder job;
  job.crime = 0;
  job.pos = sim::world::Pos::at(10, 7, 48, 48);
  GameRng rng{1};
  EXPECT_EQ(j::job_distance(job, sim::world::Pos::at(7, 7, 48, 48), *map, rng), 3 * 96);
  // Square sums past 2^31 wrap negative: distance 0.
  job.pos = sim::world::Pos::at(0, 0, 48, 48);
  EXPECT_EQ(j::job_distance(job, sim::world::Pos::at(400, 400, 48, 48), *map, rng), 0);
}

// A job of the crime type at the tile, or over the block (bx, by) as its
// area (crime type 7 ends at the block's centre, moved to a street: two
// draws on the small city).
j::AiOrder job_at(sim::world::World& w, std::uint8_t crime, std::int32_t x, std::int32_t y) {
  j::AiOrder a;
  a.crime = crime;
  a.men = 1;
  if (crime == 7) {
    formats::save::objects::BitGrid g = sim::plans::galloc(w.city_width(), w.city_height());
    sim::world::gset(g, x, y);
    a.area = g;
  } else {
    a.pos = sim::world::Pos::at(x, y, 48, 48);
  }
  return a;
}

// The draws of a sort of job orders, in order: 'P' for the sort's pivot
// draws, 'D' for the draws of the jobs' distances.
struct Sorted {
  std::vector<std::size_t> order;
  std::string draws;
};
Sorted sorted_traced(sim::world::World& w, const std::vector<j::AiOrder>& jobs, const std::vector<std::uint8_t>& ranks) {
  namespace rng = sim::core::rng;
  std::FILE* f = std::tmpfile();
  Sorted out;
  {
    const rng::DrawTraceSink sink(f);
    rng::draw_trace_begin(1, 0);
    const std::vector<std::size_t> all = {0, 1, 2};
    out.order = j::sorted_job_orders(w, 0, jobs, all, ranks);
    rng::draw_trace_end(w.rng.state);
  }
  std::rewind(f);
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    const std::string l = line;
    if (!l.starts_with("PORTDR ")) continue;
    out.draws += l.find("rand_sort") != std::string::npos ? 'P' : 'D';
  }
  std::fclose(f);
  return out;
}

TEST(JobOrder, RanksFirstThenDistancesDrawnBetweenThePivots) {
  // Different ranks: by rank, and no distance is worked out.
  {
    auto w = plans_fx::world();
    std::vector<std::uint8_t> ranks(30, 0);
    ranks[0] = 3, ranks[7] = 1, ranks[12] = 2;
    const std::vector<j::AiOrder> jobs = {job_at(w, 0, 9, 7), job_at(w, 7, 2, 2), job_at(w, 12, 12, 12)};
    const Sorted s = sorted_traced(w, jobs, ranks);
    EXPECT_EQ(s.order, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(s.draws.find('D'), std::string::npos) << s.draws;
    EXPECT_FALSE(s.draws.empty());
  }
  // Equal ranks, ends without draws: nearest to home (7, 7) first.
  {
    auto w = plans_fx::world();
    const std::vector<std::uint8_t> ranks(30, 0);
    const std::vector<j::AiOrder> jobs = {job_at(w, 0, 17, 7), job_at(w, 0, 7, 9), job_at(w, 0, 2, 12)};
    const Sorted s = sorted_traced(w, jobs, ranks);
    EXPECT_EQ(s.order, (std::vector<std::size_t>{1, 2, 0}));
    EXPECT_EQ(s.draws.find('D'), std::string::npos) << s.draws;
  }
  // Equal ranks, ends with draws: each comparison works out both distances
  // after the pivot is drawn and before the next pivot.
  {
    auto w = plans_fx::world();
    const std::vector<std::uint8_t> ranks(30, 0);
    const std::vector<j::AiOrder> jobs = {job_at(w, 7, 3, 1), job_at(w, 7, 1, 1), job_at(w, 7, 2, 3)};
    const Sorted s = sorted_traced(w, jobs, ranks);
    EXPECT_EQ(s.order, (std::vector<std::size_t>{1, 0, 2}));
    // The pivot's draw, then the pivot compared with each of the three, itself
    // included: two distances of two draws each per comparison; the groups
    // left hold one job each.
    EXPECT_EQ(s.draws, "PDDDDDDDDDDDD");
  }
}

HoodView view(std::uint8_t intelligence, bool busy = false) { return HoodView{busy, intelligence, {}}; }

TEST(Manning, NoViewsOrEveryoneBusy) {
  std::vector<j::JobNeed> needs = {{3, 3, 0}};
  auto men = j::allocate_men(needs, std::vector<HoodView>{});
  EXPECT_EQ(men, (std::vector<j::JobMen>{j::JobMen{}}));
  std::vector<HoodView> busy = {view(50, true), view(60, true)};
  men = j::allocate_men(needs, busy);
  EXPECT_FALSE(men[0].leader_tried);
  EXPECT_EQ(needs[0].need, 3);
}

TEST(Manning, LeaderFirstThenTheQuotaSkippingBusyHoods) {
  std::vector<j::JobNeed> needs = {{2, 2, 0}, {2, 2, 0}};
  std::vector<HoodView> views = {view(40), view(90, true), view(70)};
  auto men = j::allocate_men(needs, views);
  EXPECT_EQ(men[0].leader, 2u);  // the best free hood
  EXPECT_EQ(men[0].members, (std::vector<std::size_t>{0}));
  EXPECT_FALSE(men[1].leader_tried);
}

TEST(Manning, LapsOfTheSecondPass) {
  std::vector<j::JobNeed> needs = {{5, 1, 0}, {5, 1, 0}, {5, 1, 0}};
  std::vector<HoodView> views;
  for (std::uint8_t i = 0; i < 6; ++i) views.push_back(view(static_cast<std::uint8_t>(60 - i)));
  const auto men = j::allocate_men(needs, views);
  // First pass: the three leaders (0, 1, 2); lap 1: one for group 0; lap 2:
  // one each for groups 0 and 1.
  EXPECT_EQ(men[0].leader, 0u);
  EXPECT_EQ(men[1].leader, 1u);
  EXPECT_EQ(men[2].leader, 2u);
  EXPECT_EQ(men[0].members, (std::vector<std::size_t>{3, 4}));
  EXPECT_EQ(men[1].members, (std::vector<std::size_t>{5}));
  EXPECT_TRUE(men[2].members.empty());
  EXPECT_EQ(needs[0].need, 2);
  EXPECT_EQ(needs[1].need, 3);
  EXPECT_EQ(needs[2].need, 4);
}

TEST(Manning, ThirdPassSweepsWhenTheNeedsAreMet) {
  std::vector<j::JobNeed> needs = {{1, 1, 0}};
  std::vector<HoodView> views = {view(50), view(40), view(30)};
  const auto men = j::allocate_men(needs, views);
  EXPECT_EQ(men[0].leader, 0u);
  EXPECT_EQ(men[0].members, (std::vector<std::size_t>{1, 2}));
}

TEST(Manning, LeaderScores) {
  std::vector<HoodView> v = {view(30), view(30)};
  EXPECT_EQ(j::lieutenant_hood(0, v), 0u);  // equal: the first
  v[1].skills[0] = 3;
  v[1].skills[9] = 3;
  // (30 + 3 + 3) / 3 + 3 = 15 against (30 + 0 + 0) / 3 + 0 = 10.
  EXPECT_EQ(j::lieutenant_hood(1u | 1u << 9, v), 1u);
  v[1].busy = true;
  EXPECT_EQ(j::lieutenant_hood(1u | 1u << 9, v), 0u);
}

TEST(Needs, ManpowerCappedAtTen) {
  std::vector<j::AiOrder> jobs(3);
  jobs[0].crime = 2;
  jobs[0].men = 8;
  jobs[1].crime = 2;
  jobs[1].men = 5;
  jobs[2].crime = 20;
  jobs[2].men = 3;
  std::vector<j::Job> groups(2);
  groups[0].orders = {0, 1};
  groups[1].orders = {2};
  const auto needs = j::job_needs(groups, jobs, false);
  EXPECT_EQ(needs[0], (j::JobNeed{10, 8, 0x208}));
  EXPECT_EQ(needs[1], (j::JobNeed{3, 3, 0xD0}));
}

TEST(Recruit, KeptByLevel) {
  struct Row {
    std::size_t n;
    std::uint8_t level;
    std::size_t kept;
  };
  for (const Row& r : {Row{7, 0, 3}, Row{7, 1, 5}, Row{7, 2, 7}, Row{7, 3, 5}, Row{7, 9, 5}, Row{1, 0, 1}})
    EXPECT_EQ(j::recruit_keep(r.n, r.level), r.kept) << r.n << " " << int(r.level);
  EXPECT_EQ(j::recruit_threshold(0), 60u);
  EXPECT_EQ(j::recruit_threshold(1), 80u);
}

}  // namespace
