#include "sim/ai/elections.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ai_fx.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/vote_filter.hpp"

namespace {

namespace el = sim::ai::elections;
using ai_fx::GoalNode;
using ai_fx::GoalTree;
using sim::ai::routines::GangElection;

// The race as the goal sees it, and what the goal asked of it.
struct Race : sim::ai::world_services::ElectionsWorld {
  GangElection state;
  std::array<std::int32_t, 6> fresh{};
  std::vector<std::string> log;
  GangElection election_load() override {
    log.emplace_back("load");
    return state;
  }
  void election_store(const GangElection& e) override {
    log.emplace_back("store");
    state = e;
  }
  void election_shares(GangElection& e) override {
    log.emplace_back("shares");
    e.election.shares = fresh;
  }
};

using Seen = ai_fx::ValuesSeen;
using ai_fx::kinds;

// Gang slot 1 with enough blocks, a lawyer, cash 100, allowance 50 and a
// campaign cost of 10, in week 2 of a race of the two civic places
// (objects 70 and 71, judges).
GangElection base_view() {
  GangElection v;
  v.gangs = 4;
  auto& f = v.figures;
  f.slot = 1;
  f.blocks = 10;
  f.block_threshold = 5;
  f.land_value = 105;
  f.divisor = 10;
  f.cash = 100;
  f.allowance = 50;
  f.has_lawyer = true;
  v.election.week = 2;
  v.election.count = 2;
  v.election.civic = {{{1, 70}, {1, 71}}};
  v.candidates = {{{true, 70, 21, 0}, {true, 71, 21, 0}}};
  return v;
}

struct Outcome {
  std::int32_t result = 0;
  GangElection after;
  GoalNode node;
  std::vector<std::pair<std::uint8_t, std::int32_t>> ran;
  std::vector<std::string> log;
};
Outcome go(const GangElection& v, const std::array<std::int32_t, 6>& fresh, std::int32_t child_status = 1,
        const std::vector<std::uint8_t>& in_tree = {}) {
  Race race;
  race.state = v;
  race.fresh = fresh;
  Seen seen;
  seen.status = child_status;
  GoalTree tree;
  for (const auto k : in_tree) tree.present[k] = 1;
  Outcome r;
  r.node = tree.new_node(el::KIND);
  r.node.waiting = true;
  r.result = el::elections(race, tree, r.node, seen);
  r.after = race.state;
  r.ran = seen.ran;
  r.log = race.log;
  return r;
}

using Log = std::vector<std::string>;

TEST(ElectionGoal, JoinWithdrawAndCampaign) {
  struct Row {
    const char* name;
    std::uint8_t count;
    std::array<std::int32_t, 6> fresh;
    // Expected.
    bool running;
    std::int32_t allowance;
    std::uint8_t count_after;
    std::uint8_t entry0;  // present byte of entry 0
    std::vector<std::uint8_t> children;
    std::int32_t result;
  };
  const std::vector<Row> rows = {
      // Joins as entry 0 and leads: the cost is taken twice, nothing else.
      {"joins and leads", 2, {20, 30, 50}, true, 30, 3, 1, {}, 2},
      // 40 is exactly four fifths of 50: withdraws.
      {"withdraws at four fifths", 2, {50, 10, 40}, false, 50, 2, 0, {}, 2},
      // 41 stays in; the civic leader is bribed and a donation follows.
      {"stays above four fifths", 2, {50, 9, 41}, true, 30, 3, 1, {36, 37}, 1},
      // Equal best shares: the earlier place leads.
      {"equal best shares", 2, {30, 30, 25}, true, 30, 3, 1, {36, 37}, 1},
      // A share of 0 against a best of 0 is at four fifths: withdraws.
      {"no share above 0", 2, {0, -5, 0}, false, 50, 2, 0, {}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GangElection v = base_view();
    v.election.count = row.count;
    const Outcome r = go(v, row.fresh);
    EXPECT_EQ(r.result, row.result);
    EXPECT_EQ(r.after.figures.running, row.running);
    EXPECT_EQ(r.after.figures.allowance, row.allowance);
    EXPECT_EQ(r.after.election.count, row.count_after);
    EXPECT_EQ(r.after.election.entries[0].present, row.entry0);
    EXPECT_EQ(kinds(r.node), row.children);
    EXPECT_TRUE(r.node.always_run);
  }
}

TEST(ElectionGoal, BribeAndDonationChildrenAreStoredAround) {
  const Outcome r = go(base_view(), {50, 9, 41});
  // The bribe node holds the civic leader's object; the donation 1.
  ASSERT_EQ(r.ran.size(), 2u);
  EXPECT_EQ(r.ran[0], (std::pair<std::uint8_t, std::int32_t>{36, 70}));
  EXPECT_EQ(r.ran[1], (std::pair<std::uint8_t, std::int32_t>{37, 1}));
  EXPECT_TRUE(r.node.waiting);  // set by the kept bribe
  EXPECT_EQ(r.log, (Log{"load", "shares", "shares", "store", "load", "store", "load", "store"}));
  EXPECT_EQ(r.after.election.entries[0], (sim::law::election::Entry{1, 1}));
}

TEST(ElectionGoal, BribeThatIsDoneIsDropped) {
  const Outcome r = go(base_view(), {50, 9, 41}, 2);
  EXPECT_EQ(kinds(r.node), std::vector<std::uint8_t>{});
  EXPECT_FALSE(r.node.waiting);
  EXPECT_EQ(r.result, 2);
}

TEST(ElectionGoal, StopsAndOpposes) {
  struct Row {
    const char* name;
    std::uint8_t week;
    std::int32_t cash;
    std::int32_t blocks;
    bool running;
    Log log;
  };
  const std::vector<Row> rows = {
      {"no race", 0, 100, 10, true, {"load", "store"}},
      // The cash must be above the cost of 10.
      {"cash equal to the cost", 2, 10, 10, false, {"load", "shares", "store"}},
      {"too late to join", 4, 100, 10, false, {"load", "shares", "store"}},
      {"too few blocks", 2, 100, 4, false, {"load", "shares", "store"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GangElection v = base_view();
    v.figures.running = row.running;
    v.figures.cash = row.cash;
    v.figures.blocks = row.blocks;
    v.election.week = row.week;
    const Outcome r = go(v, {60, 40});
    EXPECT_EQ(r.result, 2);
    EXPECT_FALSE(r.after.figures.running);
    EXPECT_EQ(r.after.figures.allowance, 50);
    EXPECT_EQ(r.after.election.count, 2);
    EXPECT_EQ(r.log, row.log);
    EXPECT_TRUE(r.node.children.empty());
  }
}

TEST(ElectionGoal, OpposingAGangLeaderGoesToWar) {
  GangElection v = base_view();
  v.figures.blocks = 1;  // too few to join
  v.election.count = 3;
  v.election.entries[0] = {1, 2};
  v.stances[el::STANCE] = {1, 2, 3, 1, 0, 0, 0, 0};
  v.stances[el::OFFER] = {2, 5, 1, 3, 0, 0, 0, 0};
  const Outcome r = go(v, {10, 20, 60});
  EXPECT_EQ(kinds(r.node), std::vector<std::uint8_t>{26});
  EXPECT_EQ(r.node.children[0].data[0], 2);
  EXPECT_EQ(r.result, 1);
  // War toward 2 was set and copied to the last stance; the stance came back from the offers.
  EXPECT_EQ(r.after.stances[el::LAST_STANCE], (std::array<std::uint8_t, 8>{1, 2, 4, 1, 0, 0, 0, 0}));
  EXPECT_EQ(r.after.stances[el::STANCE], v.stances[el::OFFER]);
  EXPECT_EQ(r.after.stances[el::WEIGHT], (std::array<std::uint8_t, 8>{12, 0, 7, 17, 0, 0, 0, 0}));
  // An attack already running: the stance only.
  Race race;
  race.state = v;
  race.fresh = {10, 20, 60};
  Seen seen;
  GoalTree tree;
  GoalNode node = tree.new_node(el::KIND);
  node.children.push_back(tree.new_node(26));
  EXPECT_EQ(el::elections(race, tree, node, seen), 1);
  EXPECT_TRUE(seen.ran.empty());
  EXPECT_EQ(race.state.stances[el::STANCE], v.stances[el::OFFER]);
}

TEST(ElectionGoal, LeadersThatAreGangs) {
  // A running gang behind a gang entry: war and an attack, then the donation.
  GangElection v = base_view();
  v.figures.running = true;
  v.election.count = 4;
  v.election.entries[0] = {1, 1};
  v.election.entries[1] = {1, 3};
  Outcome r = go(v, {10, 20, 30, 40});
  EXPECT_EQ(kinds(r.node), (std::vector<std::uint8_t>{26, 37}));
  EXPECT_EQ(r.node.children[0].data[0], 3);
  EXPECT_EQ(r.after.figures.allowance, 40);  // one cost while campaigning
  // A civic candidate of the gang class names gang slot 0.
  v = base_view();
  v.figures.running = true;
  v.candidates[0] = {true, 70, 30, 0};
  r = go(v, {60, 40});
  EXPECT_EQ(kinds(r.node), (std::vector<std::uint8_t>{26, 37}));
  EXPECT_EQ(r.node.children[0].data[0], 0);
  // Nobody above 0 for a running entrant: no attack, no bribe, the donation.
  v = base_view();
  v.figures.running = true;
  v.election.count = 3;
  v.election.entries[0] = {1, 1};
  r = go(v, {0, -5, 0});
  EXPECT_EQ(kinds(r.node), std::vector<std::uint8_t>{37});
}

TEST(ElectionGoal, FullRace) {
  struct Row {
    const char* name;
    std::array<std::int32_t, 6> fresh;
    std::uint8_t last_present;
    bool running;
    std::uint8_t count_after;
  };
  const std::vector<Row> rows = {
      // Nobody leads: no test, the gang campaigns without an entry.
      {"nobody leads", {0, 0, 0, 0, 0, 0}, 1, true, 6},
      // The last entry present: the share counts as the largest value.
      {"last entry present", {10, 0, 0, 0, 0, 0}, 1, true, 6},
      // The last entry's present byte 0: the share counts as 0 and it withdraws.
      {"last entry absent", {10, 0, 0, 0, 0, 0}, 0, false, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GangElection v = base_view();
    v.election.count = 6;
    v.election.entries = {{{1, 0}, {1, 2}, {1, 3}, {row.last_present, 4}}};
    const Outcome r = go(v, row.fresh);
    EXPECT_EQ(r.after.figures.running, row.running);
    EXPECT_EQ(r.after.election.count, row.count_after);
    EXPECT_EQ(el::own_place(r.after.election, 1), 0);
  }
}

TEST(ElectionGoal, NoLawyerCostsAndAlreadyEntered) {
  // No lawyer: a lawyer goal with value 1 unless the tree has one.
  GangElection v = base_view();
  v.figures.has_lawyer = false;
  Outcome r = go(v, {});
  EXPECT_EQ(r.ran, (std::vector<std::pair<std::uint8_t, std::int32_t>>{{39, 1}}));
  EXPECT_EQ(kinds(r.node), std::vector<std::uint8_t>{39});
  EXPECT_FALSE(r.after.figures.running);
  EXPECT_EQ(r.log, (Log{"load", "store", "load", "store"}));
  r = go(v, {}, 1, {39});
  EXPECT_TRUE(r.ran.empty());
  EXPECT_EQ(r.log, (Log{"load", "store"}));
  // A divisor of 0: cost 0; a negative allowance still pays twice.
  v = base_view();
  v.figures.divisor = 0;
  r = go(v, {20, 30, 50});
  EXPECT_EQ(r.after.figures.allowance, 50);
  v = base_view();
  v.figures.allowance = -5;
  r = go(v, {20, 30, 50});
  EXPECT_EQ(r.after.figures.allowance, -25);
  // Already entered as entry 1 of four: not added again.
  v = base_view();
  v.election.count = 4;
  v.election.entries[0] = {1, 3};
  v.election.entries[1] = {1, 1};
  r = go(v, {0, 0, 10, 50});
  EXPECT_EQ(r.after.election.count, 4);
  EXPECT_EQ(r.after.election.entries[2].present, 0);
  EXPECT_TRUE(r.after.figures.running);
}

TEST(ElectionLeader, Rule) {
  sim::law::election::Election e;
  EXPECT_EQ(el::leader_of(e), (std::pair<std::uint8_t, std::int32_t>{0, 0}));
  e.count = 3;
  e.shares = {-4, 7, 7, 90, 0, 0};  // place 4 is past the count
  EXPECT_EQ(el::leader_of(e), (std::pair<std::uint8_t, std::int32_t>{2, 7}));
  int asked = 0;
  EXPECT_EQ(el::election_leader(e, [&](auto& r) {
              ++asked;
              r.shares = {5, 1, 6, 0, 0, 0};
            }),
            (std::pair<std::uint8_t, std::int32_t>{3, 6}));
  e.count = 1;
  EXPECT_EQ(el::election_leader(e, [&](auto&) { ++asked; }), (std::pair<std::uint8_t, std::int32_t>{0, 0}));
  EXPECT_EQ(e.shares, (sim::law::election::Shares{}));
  EXPECT_EQ(asked, 1);
}

// The view on the small city: gang 0 holds blocks 0, 1 and 5 of 4 x 4.
struct City : ai_fx::Gangs {
  City() {
    auto& g = gang();
    g.grid_b = ai_fx::tiles(4, 4, {{0, 0}, {1, 0}, {1, 1}});
    g.cash = 900;
    g.allowance = 300;
    g.stance.v = {0, 1, 2, 3, 0, 0, 0, 0};
    g.diplomacy_offer.v = {1, 1, 1, 1, 0, 0, 0, 0};
    for (std::size_t b = 0; b < 16; ++b) w.game.city.blocks.get_mut(b)->land_value = static_cast<std::uint8_t>(16 * b + 1);
    w.tables.constants.items[120] = 3;
    w.tables.constants.items[121] = 4;
  }
};

TEST(ElectionView, LoadsTheFiguresAndTheRace) {
  City f;
  sim::law::election_week::RaceState race;
  race.slots = {f.pool[0], f.pool[1], f.rival2, std::nullopt, f.ids.gang, std::nullopt};
  race.shares = {1, 2, 3, 4, 5, 6};
  race.week = 3;
  race.count = 4;
  race.flag_bit = true;
  sim::law::election_week::store(f.w, race);
  const GangElection v = el::election_load(f.w, 0);
  EXPECT_EQ(v.figures.blocks, 3);
  EXPECT_EQ(v.figures.land_value, 1 + 17 + 81);
  EXPECT_EQ(v.figures.block_threshold, 3);
  EXPECT_EQ(v.figures.divisor, 4);
  EXPECT_EQ(v.figures.cash, 900);
  EXPECT_EQ(v.figures.allowance, 300);
  EXPECT_FALSE(v.figures.has_lawyer);
  EXPECT_EQ(v.gangs, 3u);
  EXPECT_EQ(v.stances[el::STANCE], (std::array<std::uint8_t, 8>{0, 1, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(v.election.civic[0], (sim::law::election::Civic{1, f.pool[0]}));
  EXPECT_EQ(v.candidates[1], (sim::ai::routines::CandidateObj{true, f.pool[1], 29, 0}));  // a hood
  EXPECT_EQ(v.election.entries[0], (sim::law::election::Entry{1, 2}));
  EXPECT_EQ(v.election.entries[1], (sim::law::election::Entry{}));
  EXPECT_EQ(v.election.entries[2], (sim::law::election::Entry{1, 0}));
  EXPECT_EQ(v.election.shares, (sim::law::election::Shares{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(v.election.week, 3);
  EXPECT_EQ(v.election.count, 4);
  EXPECT_EQ(v.election.flag_bit, 1);
  // The lawyer's check reads the same figures.
  EXPECT_EQ(sim::law::vote_filter::election_load(f.w, 0), v.figures);
  // A slot past the gangs: empty figures.
  EXPECT_EQ(sim::law::vote_filter::election_load(f.w, 9).blocks, 0);
}

TEST(ElectionView, StoresTheGangAndTheRaceButNotTheWeek) {
  City f;
  sim::law::election_week::RaceState race;
  race.slots = {f.pool[0], std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  race.week = 2;
  race.count = 1;
  race.flag_bit = true;
  sim::law::election_week::store(f.w, race);
  GangElection v = el::election_load(f.w, 0);
  v.figures.allowance = -20;
  v.figures.cash = 1;
  v.figures.running = true;
  el::war_stance(v, 1);
  v.election.entries[0] = {1, 0};
  v.election.entries[1] = {1, 9};  // past the slots: no target
  v.election.civic[0].present = 0;
  v.election.count = 3;
  v.election.week = 5;
  v.election.shares = {7, 0, 93, 0, 0, 0};
  el::election_store(f.w, 0, v);
  const auto& g = f.gang();
  EXPECT_EQ(static_cast<std::int32_t>(g.allowance), -20);
  EXPECT_EQ(g.cash, 900u);
  EXPECT_EQ(g.running_for_mayor, 1);
  EXPECT_EQ(g.last_stance.v, (std::array<std::uint8_t, 8>{0, 4, 2, 3, 0, 0, 0, 0}));
  EXPECT_EQ(g.stance.v, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_EQ(g.stance_weight.v, (std::array<std::uint8_t, 8>{7, 7, 7, 0, 0, 0, 0, 0}));
  const auto after = sim::law::election_week::load(f.w);
  EXPECT_EQ(after.week, 2);
  EXPECT_TRUE(after.flag_bit);
  EXPECT_EQ(after.count, 3);
  EXPECT_EQ(after.shares, (std::array<std::int32_t, 6>{7, 0, 93, 0, 0, 0}));
  EXPECT_EQ(after.slots, (std::array<std::optional<sim::world::object::ObjId>, 6>{
                             std::nullopt, std::nullopt, f.ids.gang, std::nullopt, std::nullopt, std::nullopt}));
  // No race links: none are made.
  City bare;
  el::election_store(bare.w, 0, v);
  EXPECT_EQ(bare.w.game_links.size(), 0u);
}

// Through the goal turn: the world's view, shares and children.
TEST(ElectionGoal, RunsOnTheWorld) {
  City f;
  sim::law::election_week::RaceState race;
  race.slots = {f.pool[0], f.pool[1], std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  race.week = 1;
  race.count = 2;
  sim::law::election_week::store(f.w, race);
  auto ctx = f.context();
  GoalTree tree;
  GoalNode node = tree.new_node(el::KIND);
  const auto state = f.w.rng.state;
  EXPECT_EQ(ctx.run(tree, node), 2);
  // No lawyer: the lawyer goal ran through the dispatch (and failed); the gang did not join.
  EXPECT_EQ(ctx.ran, (std::vector<std::uint8_t>{50, 39}));
  EXPECT_TRUE(ctx.lawyer_done);  // it looked for offices (none here)
  EXPECT_TRUE(node.children.empty());
  EXPECT_EQ(f.gang().running_for_mayor, 0);
  EXPECT_EQ(sim::law::election_week::load(f.w).count, 2);
  EXPECT_EQ(f.w.rng.state, state);
}

}  // namespace

namespace {

// On a city larger than 40 x 32 blocks with at least 2560 blocks the minimum
// blocks grow with the map; the cost divisor does not.
TEST(ElectionView, LargeMapScalesTheMinimumBlocksOnly) {
  ai_fx::Gangs f;
  f.w.game.city = plans_fx::city_of(81, 32).game.city;
  f.w.tables.constants.items[120] = 3;
  f.w.tables.constants.items[121] = 4;
  const auto figures = sim::law::vote_filter::election_load(f.w, 0);
  EXPECT_EQ(figures.block_threshold, 3 * (81 * 32 / 1280));
  EXPECT_EQ(figures.divisor, 4);
}

}  // namespace
