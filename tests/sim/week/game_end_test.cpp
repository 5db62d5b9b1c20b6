#include "sim/week/game_end.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"
#include "support/python.hpp"

namespace {

namespace ge = sim::week::game_end;

// Four gangs, the player in slot 0, every gang in a stance with every other
// and alive, the player with cash and without flags.
ge::EndInputs four() {
  ge::EndInputs in;
  in.player = 0;
  in.me = 0;
  in.alive.assign(4, 1);
  in.gangs.resize(4);
  for (auto& g : in.gangs) {
    g.stance_set.fill(true);
    g.cash = 1000;
  }
  in.history.resize(4);
  return in;
}

TEST(GameEnd, EndingCodes) {
  struct Case {
    const char* what;
    void (*edit)(ge::EndInputs&);
    ge::EndResult want;
  };
  const Case cases[] = {
      {"nothing", [](ge::EndInputs&) {}, {0, 0, 0}},
      {"no gangs", [](ge::EndInputs& in) { in.gangs.clear(); }, {1, 20, 2}},
      {"rivals out", [](ge::EndInputs& in) { in.alive = {1, 0, 0, 0}; }, {1, 20, 2}},
      {"no stance", [](ge::EndInputs& in) { for (auto& g : in.gangs) g.stance_set.fill(false); }, {1, 20, 2}},
      {"goes straight", [](ge::EndInputs& in) { in.gangs[0].won_election = true; }, {1, 10, 3}},
      {"retired", [](ge::EndInputs& in) { in.gangs[0].lawyer_weeks = 3; }, {1, 1, 4}},
      {"two weeks", [](ge::EndInputs& in) { in.gangs[0].lawyer_weeks = 2; }, {0, 0, 0}},
      {"net worth", [](ge::EndInputs& in) { in.objective = 2; in.target_net_worth = 500; in.history[0].net_worth = 500; }, {1, 20, 5}},
      {"blocks, mine first",
       [](ge::EndInputs& in) { in.objective = 1; in.target_blocks = 5; in.history[0].blocks = 5; in.history[2].blocks = 9; },
       {1, 20, 6}},
      {"best standing",
       [](ge::EndInputs& in) { in.objective = 3; in.week = 12; in.objective_week = 12; in.history[0].net_worth = 9; },
       {1, 20, 7}},
      {"boss", [](ge::EndInputs& in) { in.objective = 4; in.gangs[0].boss_state_set = true; }, {0, 0, 8}},
      {"broke", [](ge::EndInputs& in) { in.objective = 4; in.gangs[0].cash = 0; }, {0, 0, 9}},
      {"rival straight", [](ge::EndInputs& in) { in.gangs[2].won_election = true; }, {0, 0, 12}},
      {"rival net worth",
       [](ge::EndInputs& in) { in.objective = 2; in.target_net_worth = 500; in.history[3].net_worth = 600; }, {0, 0, 13}},
      {"rival blocks", [](ge::EndInputs& in) { in.objective = 1; in.target_blocks = 5; in.history[1].blocks = 5; }, {0, 0, 14}},
      {"tie in the week",
       [](ge::EndInputs& in) { in.objective = 3; in.week = 3; in.objective_week = 3; in.history[0].net_worth = in.history[1].net_worth = 7; },
       {0, 0, 0}},
      {"beaten in the week",
       [](ge::EndInputs& in) { in.objective = 3; in.week = 3; in.objective_week = 3; in.history[1].net_worth = 7; },
       {0, 0, 15}},
      // Player-record figures stand in for the gang's.
      {"record broke", [](ge::EndInputs& in) { in.objective = 4; in.source = 0; in.player_cash = -1; }, {0, 0, 9}},
      {"no player", [](ge::EndInputs& in) { in.objective = 4; in.player.reset(); in.gangs[0].cash = 0; }, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ge::EndInputs in = four();
    c.edit(in);
    std::uint32_t rand = 77;
    EXPECT_EQ(ge::check_game_end(in, rand), c.want) << c.what;
    EXPECT_EQ(rand, 77u) << c.what;
  }
}

// The out flag makes one step of the C run-time word: bit 16 of the new
// state picks code 10 or 11.
TEST(GameEnd, OutFlagDrawsOnTheRandWord) {
  for (std::uint32_t seed : {1u, 2u, 3u, 12345u}) {
    ge::EndInputs in = four();
    in.objective = 4;
    in.gangs[0].out_of_game = true;
    std::uint32_t rand = seed;
    const std::uint32_t next = seed * 214013u + 2531011u;
    EXPECT_EQ(ge::check_game_end(in, rand), (ge::EndResult{0, 0, static_cast<std::uint8_t>(next >> 16 & 1 ? 10 : 11)}));
    EXPECT_EQ(rand, next);
  }
}

// With four gangs the uncorrected rival table leaves out slot 3 for the
// player in slot 2 and takes his own flag as a rival's (seen here with no
// player figures, which would end the game on it first).
TEST(GameEnd, FourGangRivalTable) {
  struct Case {
    std::uint32_t me, flagged;
    bool g4, player;
    std::uint8_t code;
  };
  const Case cases[] = {
      {2, 3, false, true, 0}, {2, 3, true, true, 12}, {3, 0, false, true, 0}, {3, 0, true, true, 12},
      {0, 3, false, true, 12}, {2, 2, false, false, 12}, {2, 2, true, false, 0},
  };
  for (const Case& c : cases) {
    ge::EndInputs in = four();
    in.me = c.me;
    in.player = c.player ? std::optional<std::uint32_t>(c.me) : std::nullopt;
    in.gangs[c.flagged].won_election = true;
    std::uint32_t rand = 1;
    EXPECT_EQ(ge::check_game_end_with(in, rand, c.g4).code, c.code) << c.me << " " << c.flagged << " " << c.g4;
  }
}

TEST(GameEnd, ObjectiveScoreWraps) {
  EXPECT_EQ(ge::objective_score({19'999'999, 5, 5}), 19'999'999);
  EXPECT_EQ(ge::objective_score({20'000'000, 1, 1}), 20'000'000);
  EXPECT_EQ(ge::objective_score({20'000'000, 10, 11}), static_cast<std::int32_t>(110u * 20'000'000u));
  EXPECT_LT(ge::objective_score({20'000'000, 10, 11}), 0);
}

TEST(HallOfFame, StepAtEveryBoundary) {
  for (const auto* t : {&ge::BLOCK_THRESHOLDS, &ge::SIZE_THRESHOLDS, &ge::INCOME_THRESHOLDS}) {
    EXPECT_EQ(ge::hof_step(*t, -1), 0);
    for (std::size_t k = 0; k < 20; ++k) {
      EXPECT_EQ(ge::hof_step(*t, (*t)[k] - 1), static_cast<std::int32_t>(k));
      EXPECT_EQ(ge::hof_step(*t, (*t)[k]), static_cast<std::int32_t>(k + 1));
    }
    EXPECT_EQ(ge::hof_step(*t, INT32_MAX), 20);
  }
}

// The tables against their closed forms, computed by python3.
TEST(HallOfFame, TablesMatchTheirClosedForms) {
  const std::string py = test_support::python_with("sys");
  if (py.empty()) GTEST_SKIP() << "needs python3";
  const auto [rc, out] = test_support::run_output(
      py + " -c \"r = range(1, 21); "
           "print(' '.join(str(10 + k * (k - 1) // 2) for k in r)); "
           "print(' '.join(str(2000 + 100 * k * (k - 1)) for k in r)); "
           "m = [10000 * (1 + k * (k - 1) // 2) for k in r]; print(' '.join(map(str, m))); "
           "m[15] = 121000; print(' '.join(map(str, m)))\"");
  ASSERT_EQ(rc, 0);
  std::ostringstream ours;
  for (const auto& t : {ge::SIZE_THRESHOLDS, ge::INCOME_THRESHOLDS, ge::money_thresholds(true), ge::money_thresholds(false)}) {
    for (std::size_t k = 0; k < 20; ++k) ours << (k ? " " : "") << t[k];
    ours << '\n';
  }
  EXPECT_EQ(ours.str(), out);
}

// Four gangs without stances (the game ends with code 2 and a bonus of 20),
// read through the player pointer at its base byte.
TEST(GameEnd, PlayerPointerReadsAndWritesTheRecord) {
  using sim::world::object::Class;
  const auto gangs = [] {
    std::vector<sim::world::object::Object> objs;
    for (std::uint32_t i = 0; i < 4; ++i) objs.push_back(world_fx::obj(Class::Gang, 900 + i));
    sim::world::World w = world_fx::world_of(std::move(objs));
    w.gang_slots.resize(4);
    for (std::uint32_t i = 0; i < 4; ++i) w.gang_slots[i].gang = i;
    return w;
  };
  for (std::uint8_t offset : {48, 52}) {
    sim::world::World w = gangs();
    w.player_pointer = {1, offset};
    auto& g = *w.obj_mut(0).data.get<Class::Gang>();
    g.cash = 777;
    g.milestones = 5;
    g.lawyer_weeks = 2;
    const ge::EndInputs in = ge::end_inputs(w, 0);
    EXPECT_EQ(in.source, 0) << int{offset};
    // Sound, the pointer reads the gang's own figures; four bytes on, the
    // weeks come from the next field and the cash from the allowance.
    EXPECT_EQ(in.player_weeks, offset == 48 ? 2 : 5) << int{offset};
    EXPECT_EQ(in.player_cash, offset == 48 ? 777 : 0) << int{offset};
    EXPECT_EQ(ge::game_end_week(w, 0, false), 2) << int{offset};
    // The bonus goes to a place that takes nothing, or onto the weeks.
    EXPECT_EQ(w.obj(0).data.get<Class::Gang>()->lawyer_weeks, offset == 48 ? 2u : 20u) << int{offset};
  }
  EXPECT_EQ(ge::end_inputs(gangs(), 0).source, 2);
}

TEST(HallOfFame, Score) {
  struct Case {
    ge::HofInputs in;
    bool g5;
    std::int32_t want;
  };
  const Case cases[] = {
      {{0, 0, 9'999, 0, 0, 0, false}, false, 0},
      {{0, 0, -5, 0, 0, 0, false}, false, 0},
      // 1,100,000: band 16 past the uncorrected 121,000, band 15 corrected.
      {{0, 0, 1'100'000, 0, 0, 0, false}, false, 16},
      {{0, 0, 1'100'000, 0, 0, 0, false}, true, 15},
      {{10, 10, 10'000, 2000, 20, 2, false}, false, 24},
      {{10, 10, 10'000, 2000, 1, 4, false}, false, 4},          // a bonus of 1 adds nothing
      {{10, 0, 0, 0, 0, 2, true}, false, 0},                     // 1 - 5 limited to 0
      {{10, 0, 0, 0, 0, 1, true}, false, 1},                     // a code below 2 takes no penalty
      {{5000, 500, 5'000'000, 90'000, 0, 0, false}, false, 80},
      {{5000, 500, 5'000'000, 90'000, 20, 7, false}, true, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(ge::hof_score_with(c.in, c.g5), c.want) << c.in.net_worth << " " << c.g5;
  EXPECT_EQ(ge::hof_score_with({99999, 9999, 99'999'999, 999'999, 200, 2, false}, false), 100);
}

}  // namespace
