// The weekly turn's driver: the phase wrapper, the two phase tables of the
// week end and the processing steps, run on small worlds.
#include "sim/week/turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/text.hpp"
#include "sim/week/processing.hpp"
#include "sim/support/city_fx.hpp"
#include "sim/support/police_fx.hpp"
#include "sim/support/rules_fx.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/run.hpp"
#include "sim/week/week_end.hpp"
#include "sim/week/week_options_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using sim::world::object::ObjData;
using week_options_fx::quiet;

// A world of `slots` gang slots, each holding a gang with its headquarters
// on the one tile of a one-block city; objects after the gangs: the police,
// then the FBI, as asked.
World city(std::size_t slots, bool police = true, bool fbi = true) {
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < slots; ++i) objs.push_back(world_fx::obj(Class::Gang, 900 + i));
  objs.push_back(world_fx::obj(Class::Lawyer, 700));
  World w = world_fx::world_of(std::move(objs));
  w.game.city = city_fx::city_of(1, 1).game.city;
  city_fx::tile(w, 0, 0).base.own_kind = 2;
  w.gang_slots.resize(slots);
  for (std::size_t i = 0; i < slots; ++i) w.gang_slots[i].gang = static_cast<sim::world::object::ObjId>(i);
  if (police) w.lists.police = static_cast<sim::world::object::ObjId>(slots);
  if (fbi) w.lists.fbi = static_cast<sim::world::object::ObjId>(slots);
  w.rng.state = 12345;
  return w;
}

std::vector<std::string> labels(const WeekReport& r) {
  std::vector<std::string> out;
  for (const auto& e : r.entries) out.push_back(e.label);
  return out;
}

std::size_t count(const WeekReport& r, std::string_view label) {
  std::size_t n = 0;
  for (const auto& e : r.entries) n += e.label == label ? 1 : 0;
  return n;
}

const PhaseEntry* find(const WeekReport& r, std::string_view label) {
  for (const auto& e : r.entries)
    if (e.label == label) return &e;
  return nullptr;
}

auto& gang(World& w, std::uint32_t slot) { return *w.objects.at_mut(slot).data.get<Class::Gang>(); }

TEST(WeekTurnDriver, StepCountByGangSlots) {
  for (auto [slots, steps] : {std::pair<std::size_t, std::uint32_t>{0, 8}, {1, 8}, {2, 4}, {3, 6}, {4, 8}, {5, 10},
                              {8, 16}, {9, 16}}) {
    World w;
    w.gang_slots.resize(slots);
    EXPECT_EQ(week_processing_steps(w), steps) << slots;
  }
}

TEST(WeekTurnDriver, TheWrapperCountsDrawsUpToItsCap) {
  for (auto [draws, recorded] : {std::pair<std::uint64_t, std::int32_t>{0, 0}, {4'999'999, 4'999'999},
                                 {5'000'000, -1}, {5'000'001, -1}}) {
    World w = city(2);
    w.order_serial = 77;
    sim::week::Run run(w);
    run.step("phase", 0x65FA00, 1u, [&] {
      for (std::uint64_t i = 0; i < draws; ++i) (void)w.rng.next();
      return Outcome{PhaseStatus::Partial, "why"};
    });
    ASSERT_EQ(run.report().entries.size(), 1u);
    EXPECT_EQ(run.report().entries[0],
              (PhaseEntry{1u, PhaseStatus::Partial, "why", "phase", 0x65FA00, recorded, 77}))
        << draws;
  }
}

// The draw check re-steps the generator: a phase that moves the state past
// the counter (draws on a copy written back without its count) stops it.
TEST(WeekTurnDriverDeathTest, TheDrawCheckStopsOnStepsTheCounterMissed) {
  const sim::core::EnvCell::Force on(sim::week::DRAW_VERIFY, true);
  World w = city(2);
  sim::week::Run run(w);
  run.step("Counted", 0x65FA00, 2u, [&] {
    (void)w.rng.next();
    return Outcome{PhaseStatus::Done, ""};
  });
  EXPECT_DEATH(run.step("Stepped", 0x65FA00, 2u,
                        [&] {
                          (void)w.rng.next();
                          sim::core::rng::GameRng copy = w.rng;
                          (void)copy.next();
                          w.rng.state = copy.state;
                          return Outcome{PhaseStatus::Done, ""};
                        }),
               "week draw count of Stepped \\(gang slot 2\\): counted 1, re-stepped 2");
}

TEST(WeekTurnDriver, NoCounterpartEntriesTakeNoWrapper) {
  World w = city(2);
  w.order_serial = 5;
  sim::week::Run run(w);
  run.no_counterpart("Net_week_flush", 0x46AAD0);
  EXPECT_EQ(run.report().entries[0],
            (PhaseEntry{std::nullopt, PhaseStatus::NoCounterpart, "", "Net_week_flush", 0x46AAD0, 0, 5}));
}

// A watch sees the report of the innermost live run, entries as they are
// recorded, and what it named before once that run ends.
TEST(WeekTurnDriver, AWatchNamesTheLiveRunsReport) {
  World w = city(2);
  Watch watch;
  {
    sim::week::Run outer(w, &watch);
    ASSERT_EQ(watch.recording, &outer.report());
    outer.label_only("first", 1, std::nullopt);
    {
      sim::week::Run inner(w, &watch);
      EXPECT_EQ(watch.recording, &inner.report());
      EXPECT_TRUE(watch.recording->entries.empty());
    }
    ASSERT_EQ(watch.recording, &outer.report());
    outer.step("half way", 2, 0u, [&] {
      EXPECT_EQ(watch.recording->entries.size(), 1u);
      return Outcome{};
    });
    EXPECT_EQ(watch.recording->entries.size(), 2u);
  }
  EXPECT_EQ(watch.recording, nullptr);
  // A run without a watch leaves another's alone.
  const WeekReport other;
  watch.recording = &other;
  { sim::week::Run run(w); }
  EXPECT_EQ(watch.recording, &other);
}

// A watch is told of each finished weekly turn (no step) and processing
// step, with the report the call returns, while the run still names it.
TEST(WeekTurnDriver, AWatchIsToldOfEachFinishedRun) {
  World w = city(2);
  Watch watch;
  std::vector<std::pair<std::optional<std::uint32_t>, WeekReport>> told;
  watch.done = [&](const World& in, const WeekReport& r, std::optional<std::uint32_t> step) {
    EXPECT_EQ(&in, &w);
    EXPECT_NE(watch.recording, nullptr);
    told.emplace_back(step, r);
  };
  const WeekReport turn = run_week_with_ending(w, quiet(), [](World&, std::optional<std::uint8_t>) {}, &watch);
  const auto [step, go_on] = run_week_processing_step(w, quiet(), 1, &watch);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], (std::pair<std::optional<std::uint32_t>, WeekReport>{std::nullopt, turn}));
  EXPECT_EQ(told[1], (std::pair<std::optional<std::uint32_t>, WeekReport>{1u, step}));
  EXPECT_FALSE(turn.entries.empty());
  EXPECT_EQ(watch.recording, nullptr);
  (void)run_week(w, quiet());  // a run without the watch tells nothing
  EXPECT_EQ(told.size(), 2u);
}

// WF_TRACE_PAIRS set, whatever its value, while alive.
struct PairsOn {
  explicit PairsOn(const char* value) { setenv("WF_TRACE_PAIRS", value, 1); }
  ~PairsOn() { unsetenv("WF_TRACE_PAIRS"); }
};

TEST(WeekTurnDriver, PairTraceLinesWhileTheSwitchIsSetEvenEmpty) {
  World w = city(2);
  auto& lawyer = *w.objects.at_mut(2).data.get<Class::Lawyer>();
  lawyer.job_serial = 3;
  const auto phase = [&](sim::week::Run& run) {
    run.step("Gang_week_update", 0x6CFB30, 0u, [&] {
      w.objects.at_mut(2).data.get<Class::Lawyer>()->job_serial = 4;
      w.objects.push(world_fx::obj(Class::Lawyer, 701));  // serial 0, no pairs: no line
      auto made = world_fx::obj(Class::Lawyer);
      made.game_id.reset();
      made.data.get<Class::Lawyer>()->pairs.resize(2);
      w.objects.push(std::move(made));
      return Outcome{};
    });
  };
  {
    PairsOn on("");
    sim::week::Run run(w);
    std::ostringstream out;
    run.trace_out = &out;
    phase(run);
    EXPECT_EQ(out.str(),
              "PAIR_STEP addr=0x6CFB30 name=Gang_week_update id=700 serial=3->4 len=0->0\n"
              "PAIR_NEW addr=0x6CFB30 name=Gang_week_update ix=4 id=None serial=0 len=2\n");
  }
  EXPECT_EQ(pair_flush_lines(std::vector<sim::week::pair_trace::PairEntry>{{true, 700, 2, 1, 0}},
                             sim::week::pair_trace::pair_snapshot(w)),
            "PAIR_FLUSH id=700 serial=1->4 len=0->0\n");
  World off = city(2);
  sim::week::Run run(off);
  std::ostringstream out;
  run.trace_out = &out;
  run.step("x", 1, std::nullopt, [&] {
    off.objects.at_mut(2).data.get<Class::Lawyer>()->job_serial = 9;
    return Outcome{};
  });
  EXPECT_EQ(out.str(), "");
}

// Every row of both tables, as the full city records them.
std::vector<std::string> full_rows(std::size_t g) {
  std::vector<std::string> out;
  for (const auto table : {opening_phases(), closing_phases()})
    for (const auto& row : table) {
      if (row.when == When::KeepSpeed || row.when == When::NoFbi || row.when == When::ComputerOut ||
          row.when == When::HumanOut || row.when == When::DeferredSuccession)
        continue;
      const std::size_t times = row.when == When::PerSlot || row.when == When::FbiPerSlot ||
                                        row.when == When::HallOfFame
                                    ? g
                                    : 1;
      if (row.when == When::SlotFixUpdate) {
        if (row.label.starts_with("Gang_week_update")) continue;
        for (std::size_t s = 0; s < g; ++s) {
          out.emplace_back(row.label);
          out.emplace_back("Gang_week_update");
        }
        continue;
      }
      for (std::size_t i = 0; i < times; ++i) out.emplace_back(row.label);
    }
  return out;
}

TEST(WeekEnd, AFullCityRecordsEveryRowInOrder) {
  World w = city(4);
  // Gangs with cash, each in a stance toward the others: the game goes on.
  for (std::uint32_t i = 0; i < 4; ++i) {
    gang(w, i).cash = 1000;
    for (std::uint32_t j = 0; j < 4; ++j) gang(w, i).stance[j] = 1;
  }
  int endings = 0;
  const WeekReport r = run_week_with_ending(w, quiet(), [&](World&, std::optional<std::uint8_t> e) {
    ++endings;
    EXPECT_EQ(e, std::nullopt);
  });
  EXPECT_EQ(labels(r), full_rows(4));
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(w.week, 1u);
}

// The week counter's row copies an actor's first columns into the slots past
// the fourth while those are still empty; four slots have none.
TEST(WeekEnd, TheCounterRowMirrorsTheColumnsOfWideWorlds) {
  for (const std::size_t slots : {4u, 5u}) {
    World w = city(slots, false, false);
    auto& actor = *w.obj_mut(static_cast<sim::world::object::ObjId>(slots)).data.actor();
    actor.hostility[0] = 7;
    actor.fear[0] = 9;
    (void)run_week(w, quiet());
    const auto& after = *w.obj(static_cast<sim::world::object::ObjId>(slots)).data.actor();
    EXPECT_EQ(after.hostility[4], slots == 5 ? 7 : 0) << slots;
    EXPECT_EQ(after.fear[4], slots == 5 ? 9 : 0) << slots;
  }
}

TEST(WeekEnd, WithoutPoliceOrFbiOnlyTheSkippedSuspicionEntry) {
  World w = city(4, false, false);
  const WeekReport r = run_week(w, quiet());
  for (const auto& e : r.entries) {
    EXPECT_FALSE(e.label.starts_with("police")) << e.label;
    EXPECT_FALSE(e.label.starts_with("FBI")) << e.label;
  }
  const PhaseEntry* s = find(r, "FbiSuspicion_week (no FBI object)");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->status, PhaseStatus::Skipped);
  EXPECT_EQ(count(r, "FbiSuspicion_week"), 0u);
  EXPECT_EQ(r.detectives, (std::array<std::int32_t, 2>{}));
  EXPECT_EQ(r.police_shortfall, 0);
}

TEST(WeekEnd, KeepSpeedChoosesOneOfTheTwoSpeedPhases) {
  for (bool keep : {false, true}) {
    World w = city(2);
    w.speed = 3;
    sim::world::WeekOptions o = quiet();
    o.keep_speed = keep;
    const WeekReport r = run_week(w, o);
    const PhaseEntry* kept = find(r, "Clock_week_reset_speed");
    const PhaseEntry* reset = find(r, "Clock_week_reset_speed (speed +0x16D8/+0x16D9 = 1)");
    EXPECT_EQ(kept != nullptr, keep);
    EXPECT_EQ(reset != nullptr, !keep);
    if (kept) {
      EXPECT_EQ(kept->status, PhaseStatus::Skipped);
    }
    EXPECT_EQ(w.speed, keep ? 3 : 1);
  }
}

TEST(WeekEnd, PoliceTargetScalesWithLargeCities) {
  struct Case {
    std::uint32_t w, h;
    std::int32_t target;
  };
  for (const Case c : {Case{40, 32, 30}, Case{80, 64, 120}, Case{50, 30, 30}, Case{40, 64, 60}})
    EXPECT_EQ(police_target(c.w, c.h, 30), c.target) << c.w << "x" << c.h;
  EXPECT_EQ(police_target(40000, 40000, 1 << 20), std::numeric_limits<std::int32_t>::max());
}

TEST(WeekEnd, GoodsIncomeBands) {
  struct Case {
    std::int32_t a, b, c, income;
  };
  for (const Case c : {Case{700, 0, 0, 630}, Case{701, 0, 0, 595}, Case{0, -120, 0, -180}, Case{5501, 0, 0, 2750},
                       Case{0, 0, 35, 270}})
    EXPECT_EQ(goods_income(c.a, c.b, c.c), c.income) << c.a << " " << c.b << " " << c.c;
}

TEST(WeekEnd, InformerStockAndCounter) {
  // Two informers, stock 0, week 5: the stock is refilled, then the counter
  // runs to 2 (a spawn), and the stock is refilled again.
  std::int32_t stock = 0, counter = 0;
  std::vector<std::int32_t> due;
  for (int week = 5; week < 9; ++week) due.push_back(informers_due(2, week, stock, counter));
  EXPECT_EQ(due, (std::vector<std::int32_t>{0, 0, 1, 0}));
  EXPECT_EQ(stock, 1);
  EXPECT_EQ(counter, 0);
  // The first week spawns what is missing; three leave everything alone.
  stock = 7, counter = 1;
  EXPECT_EQ(informers_due(1, 0, stock, counter), 2);
  EXPECT_EQ(informers_due(3, 4, stock, counter), 0);
  EXPECT_EQ(std::pair(stock, counter), std::pair(7, 1));
  // More than three: the counter advances, one spawn at 2, 4 and 8.
  std::vector<std::int32_t> over;
  stock = 0, counter = 0;
  for (int i = 0; i < 8; ++i) over.push_back(informers_due(5, 1, stock, counter));
  EXPECT_EQ(over, (std::vector<std::int32_t>{0, 1, 0, 1, 0, 0, 0, 1}));
}

TEST(WeekEnd, TutorialWeekOneEndsWithoutTheCheckButCallsTheEnding) {
  World w = city(4);
  w.tutorial = 1;  // week 0 becomes week 1
  std::optional<std::uint8_t> seen;
  const WeekReport r = run_week_with_ending(w, quiet(), [&](World&, std::optional<std::uint8_t> e) { seen = e; });
  EXPECT_EQ(r.game_end, 1);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(find(r, "GameEnd_check"), nullptr);
  EXPECT_EQ(find(r, "HallOfFame_add (front end: game::hof)"), nullptr);
}

TEST(WeekEnd, GameEndCheckGetsThePlayersSlot) {
  // Capped at 3 in worlds of at most 4 slots, the real slot beyond. Every
  // gang in a stance toward every other, one flagged: the player's flag ends
  // the game (3), a rival's keeps it going (12).
  struct Case {
    std::size_t slots;
    std::uint8_t player, want;
  };
  for (const Case& c : {Case{4, 2, 2}, {4, 5, 3}, {2, 1, 1}, {5, 4, 4}, {8, 6, 6}}) {
    for (const std::uint8_t flagged : {c.want, std::uint8_t(c.want == 1 ? 0 : 1)}) {
      World w = city(c.slots);
      w.player_gang = c.player;
      for (std::uint32_t i = 0; i < c.slots; ++i) {
        gang(w, i).cash = 1000;
        for (std::uint32_t j = 0; j < c.slots; ++j) gang(w, i).stance[j] = 1;
      }
      gang(w, flagged).won_election = 1;
      const WeekReport r = run_week(w, quiet());
      EXPECT_EQ(r.game_end, flagged == c.want ? 3 : 12)
          << c.slots << " slots, player " << int(c.player) << ", flagged " << int(flagged);
    }
  }
}

TEST(WeekEnd, HumanGangOutIsEliminatedAfterTheEnding) {
  World w = city(4);
  w.computer_gangs = {0, 1, 1, 1, 0, 0, 0, 0};
  gang(w, 0).cash = static_cast<std::uint32_t>(-5);
  std::optional<std::uint8_t> alive_at_end;
  const WeekReport r = run_week_with_ending(
      w, quiet(), [&](World& in, std::optional<std::uint8_t>) { alive_at_end = in.week_state.alive[0]; });
  const PhaseEntry* out = find(r, "Week_end: human gang out, elimination deferred");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->gang, 0u);
  EXPECT_EQ(r.figures[figure::HUMANS_OUT], 1);
  EXPECT_EQ(alive_at_end, 0);
  ASSERT_EQ(labels(r).back(), "Gang_succession (human gang, deferred)");
  EXPECT_EQ(w.week_state.alive[0], 0);  // still in debt after the succession
  EXPECT_EQ(count(r, "HallOfFame_add (front end: game::hof)"), 1u);
}

// Every gang a stance toward every slot; a gang in debt.
void every_stance(World& w) {
  for (std::uint32_t i = 0; i < 4; ++i)
    for (std::uint32_t j = 0; j < 4; ++j) gang(w, i).stance[j] = 1;
}
void in_debt(World& w, std::uint32_t slot) { gang(w, slot).cash = static_cast<std::uint32_t>(-1); }

// The game-end check on what the week end leaves it, four human gangs with
// the player in slot 0: a rival counts while he is alive and either of the
// two has a stance toward the other, and a gang in debt leaves the game (its
// alive flag cleared) before the check. Without a living rival in a stance
// the game is over with ending 2; a player in debt ends it with 9.
TEST(WeekEnd, TheGameEndSeesStancesAndTheGangsLeft) {
  struct Case {
    const char* what;
    void (*set)(World&);
    std::optional<std::uint8_t> ending;
    std::array<std::uint8_t, 4> alive;
  };
  const Case cases[] = {
      {"no stances", [](World&) {}, 2, {1, 1, 1, 1}},
      {"every gang a stance toward every slot", [](World& w) { every_stance(w); }, std::nullopt, {1, 1, 1, 1}},
      {"the player's stance toward one rival", [](World& w) { gang(w, 0).stance[2] = 4; }, std::nullopt, {1, 1, 1, 1}},
      {"one rival's stance toward the player", [](World& w) { gang(w, 3).stance[0] = 1; }, std::nullopt, {1, 1, 1, 1}},
      {"stances only between rivals",
       [](World& w) {
         every_stance(w);
         for (std::uint32_t j = 0; j < 4; ++j) gang(w, 0).stance[j] = gang(w, j).stance[0] = 0;
       },
       2, {1, 1, 1, 1}},
      {"stances, the rivals in debt",
       [](World& w) {
         every_stance(w);
         for (std::uint32_t s = 1; s < 4; ++s) in_debt(w, s);
       },
       2, {1, 0, 0, 0}},
      {"stances, one rival left",
       [](World& w) {
         every_stance(w);
         in_debt(w, 1);
         in_debt(w, 3);
       },
       std::nullopt, {1, 0, 1, 0}},
      {"stances, the player in debt",
       [](World& w) {
         every_stance(w);
         in_debt(w, 0);
       },
       9, {0, 1, 1, 1}},
      {"no stances, every gang in debt", [](World& w) { for (std::uint32_t s = 0; s < 4; ++s) in_debt(w, s); }, 2,
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    World w = city(4);
    for (std::uint32_t s = 0; s < 4; ++s) gang(w, s).cash = 1000;
    c.set(w);
    std::optional<std::uint8_t> told;
    const WeekReport r = run_week_with_ending(w, quiet(), [&](World&, std::optional<std::uint8_t> e) { told = e; });
    EXPECT_EQ(r.game_end, c.ending) << c.what;
    EXPECT_EQ(told, c.ending) << c.what;
    std::array<std::uint8_t, 4> alive{};
    std::copy_n(w.week_state.alive.begin(), 4, alive.begin());
    EXPECT_EQ(alive, c.alive) << c.what;
  }
}

TEST(WeekEnd, ComputerGangOutSuccessionThenOut) {
  for (bool merger : {false, true}) {
    World w = city(4);
    w.computer_gangs = {0, 1, 1, 1, 0, 0, 0, 0};
    w.week_state.merger_on = merger;
    gang(w, 2).out_of_game = 1;
    const WeekReport r = run_week(w, quiet());
    EXPECT_EQ(count(r, "Fan gang merger (gang_merger::week_end)"), merger ? 1u : 0u);
    EXPECT_EQ(count(r, "Gang_succession (AI gang)"), 1u);
    EXPECT_EQ(count(r, "Week_end: AI gang out (alive byte +0x20C = 0)"), 1u);
    EXPECT_EQ(w.week_state.alive[2], 0);
  }
}

// A 2 x 2 city of three gangs: slot 0 a computer gang in debt with a hood and
// a car to hand over (its price the car's 1500), slots 1 and 2 able to buy
// it, slot 1 the stronger.
World merger_city() {
  World w = city_fx::city_of(2, 2);
  for (std::uint8_t g = 0; g < 3; ++g)
    w.add_object(Class::Gang, sim::world::object::ObjData(rules_fx::gang_record(g, 2, 2)));
  gang(w, 0).cash = static_cast<std::uint32_t>(-50);
  gang(w, 1).cash = 9000;
  gang(w, 1).grid_b.data = formats::save::objects::GridBytes(std::vector<std::uint8_t>{0x0F});
  gang(w, 2).cash = 8000;
  w.add_object(Class::Hood, sim::world::object::ObjData(formats::save::objects::person::Hood{}),
               sim::world::object::Owner{0, "hoods_a"});
  w.add_object(Class::Car, sim::world::object::ObjData(formats::save::objects::vehicle::Car{}),
               sim::world::object::Owner{0, "vehicles"});
  w.gang_slots.resize(3);
  for (sim::world::object::ObjId g = 0; g < 3; ++g) w.gang_slots[g].gang = g;
  w.week_state.merger_on = true;
  w.reindex();
  return w;
}

// A merger offer left pending for a human buyer keeps that slot out of the
// succession and the elimination; a merger carried out or nobody able to
// pay goes on to them.
TEST(WeekEnd, APendingMergerOfferSkipsTheSuccessionOfItsSlot) {
  struct Case {
    const char* what;
    std::array<std::uint8_t, 8> computer;
    std::uint32_t buyer_cash;
    bool offered;
  };
  for (const Case& c : {Case{"a computer buyer", {1, 1, 0, 0, 0, 0, 0, 0}, 9000, false},
                        Case{"a human buyer", {1, 0, 0, 0, 0, 0, 0, 0}, 9000, true},
                        Case{"nobody able to pay", {1, 1, 0, 0, 0, 0, 0, 0}, 10, false}}) {
    World w = merger_city();
    w.computer_gangs = c.computer;
    gang(w, 1).cash = c.buyer_cash;
    if (c.buyer_cash < 100) gang(w, 2).cash = c.buyer_cash;
    const WeekReport r = run_week(w, quiet());
    const std::size_t later = c.offered ? 0u : 1u;
    EXPECT_EQ(count(r, "Fan gang merger (gang_merger::week_end)"), 1u) << c.what;
    EXPECT_EQ(count(r, "Gang_succession (AI gang)"), later) << c.what;
    EXPECT_EQ(w.week_state.pending_offer.has_value(), c.offered) << c.what;
    if (c.offered) {
      EXPECT_EQ(w.week_state.pending_offer, (sim::world::MergerOffer{0, 1, 1500})) << c.what;
      EXPECT_EQ(w.week_state.alive[0], 1) << c.what;
    }
  }
}

// Judges wanted are constant 1 less the judges listed, attorneys wanted
// constant 2 less the attorneys listed, never below 0; with the data files
// each wanted one is made once, without them none is.
TEST(WeekEnd, CourtStaffWantedFromTheirConstants) {
  struct Case {
    std::int32_t judges_value, attorneys_value;
    std::size_t listed;
    std::int32_t judges, attorneys;
  };
  std::vector<std::pair<Case, bool>> cases;
  for (const bool equipped : {false, true})
    for (const Case c : {Case{3, 7, 1, 2, 6}, Case{7, 3, 1, 6, 2}, Case{1, 0, 2, 0, 0}}) cases.emplace_back(c, equipped);
  for (const auto& [c, equipped] : cases) {
    World w = city(2, false, false);
    if (equipped) police_fx::equip(w);
    w.tables.constants.items[0] = 0;  // no civilians wanted
    w.tables.constants.items[1] = c.judges_value;
    w.tables.constants.items[2] = c.attorneys_value;
    for (std::size_t k = 0; k < c.listed; ++k) {
      w.list_add_unique(9, w.add_object(Class::Judge, ObjData(formats::save::objects::person::Type15{})));
      w.list_add_unique(10, w.add_object(Class::Attorney, ObjData(formats::save::objects::person::Type16{})));
    }
    const WeekReport r = run_week(w, quiet());
    EXPECT_EQ(r.figures[figure::JUDGES_WANTED], c.judges) << c.judges_value;
    EXPECT_EQ(r.figures[figure::ATTORNEYS_WANTED], c.attorneys) << c.judges_value;
    const std::size_t judges = c.listed + (equipped ? static_cast<std::size_t>(c.judges) : 0);
    const std::size_t attorneys = c.listed + (equipped ? static_cast<std::size_t>(c.attorneys) : 0);
    EXPECT_EQ(w.lists.rows[9].size(), judges) << c.judges_value << " " << equipped;
    EXPECT_EQ(w.lists.rows[10].size(), attorneys) << c.judges_value << " " << equipped;
    const PhaseEntry* staff = find(r, "Court_staff_top_up");
    ASSERT_NE(staff, nullptr);
    const bool short_of = !equipped && c.judges + c.attorneys > 0;
    EXPECT_EQ(staff->status, short_of ? PhaseStatus::Missing : PhaseStatus::Done) << c.judges_value;
  }
}

// A mayor whose week count passed 21 starts an election; without a note of
// its own the entry carries the whole standing note.
TEST(WeekEnd, TheMayorsElectionNoteIsWhole) {
  World w = full_city_fx::full_city();
  ASSERT_TRUE(w.lists.mayor);
  for (const auto j : w.lists.rows[9]) w.obj_mut(j).data.get<Class::Judge>()->candidate = 0;
  w.obj_mut(*w.lists.mayor).data.get<Class::Mayor>()->term_weeks = 21;
  const WeekReport r = run_week(w, quiet());
  const PhaseEntry* e = find(r, "mayor +0x2A4 weekly (vtable +0x50 = 0x4C32F0)");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->status, PhaseStatus::Partial);
  EXPECT_EQ(e->note,
            "sim::police_week::mayor_week; week counter past 21: election started (sim::election_shares::start_world "
            "0x4BCD00; \r\n                 emulator: sds.02 field-equal, run 50 c; other candidate picks code-read)");
}

// The full city's week end draws in some phases and not in others; the
// phases' counts add up to the draws of the week.
TEST(WeekEnd, DrawsAreCountedPerPhase) {
  World w = full_city_fx::full_city();
  const std::uint32_t seed = w.rng.state;
  const std::uint64_t before = w.rng.drawn;
  const WeekReport r = run_week(w, quiet());
  std::int64_t sum = 0;
  std::size_t drawing = 0;
  for (const auto& e : r.entries) {
    ASSERT_GE(e.draws, 0) << e.label;
    sum += e.draws;
    drawing += e.draws > 0 ? 1 : 0;
  }
  EXPECT_EQ(static_cast<std::uint64_t>(sum), w.rng.drawn - before);
  EXPECT_GT(drawing, 1u);
  EXPECT_LT(drawing, r.entries.size());
  // The state after the week's draws, from an outside implementation of the
  // generator.
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  const std::string cmd = "python3 -c 's=" + std::to_string(seed) +
                          "\nfor _ in range(" + std::to_string(sum) +
                          "):\n s=(s*214013+2531011)%4294967296\nprint(s)'";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  unsigned long expected = 0;
  const int read = std::fscanf(p, "%lu", &expected);
  ::pclose(p);
  ASSERT_EQ(read, 1);
  EXPECT_EQ(w.rng.state, expected);
}

// Without police or FBI their processing is skipped; the computer turns
// are switched off.
TEST(WeekProcessing, OneGangTurnPerSlotAndTheLedgersLast) {
  World w = city(4, false, false);
  w.computer_gangs = {0, 1, 0, 1, 0, 0, 0, 0};
  w.week_state.ai_switch = 0;
  sim::world::WeekOptions o = quiet();
  o.run_steps = true;
  const WeekReport r = run_week_processing(w, o);
  std::vector<std::string> turns;
  for (const auto& e : r.entries)
    if (e.gang) turns.push_back(base::cat(e.label.substr(0, 14), " ", *e.gang));
  EXPECT_EQ(turns, (std::vector<std::string>{"Gang_human_tur 0", "Gang_human_tur 2", "Gang_ai_turn ( 1",
                                             "Gang_ai_turn ( 3", "week-processin 0", "week-processin 1",
                                             "week-processin 2", "week-processin 3"}));
  EXPECT_EQ(find(r, "Gang_ai_turn (gang out, or AI switched off by +0x16EC)")->status, PhaseStatus::Skipped);
  EXPECT_EQ(w.week_state.log_flags[1], 1);
  EXPECT_EQ(r.entries.front().label, "week-processing: 0x6686C0(game): news text records kept only at crime events");
  EXPECT_EQ(find(r, "week-processing: 0x57A260(police): queued routes' goal lists cleared")->status,
            PhaseStatus::Skipped);
}

// The full city's first three gangs are computer gangs: slot 0 takes its
// whole turn, the hook stops the run at slot 1.
TEST(WeekProcessing, AHookVetoingSlotOneOfThreeStopsTheRun) {
  World w = full_city_fx::full_city();
  ASSERT_GE(w.gang_count(), 3u);
  std::fill(w.computer_gangs.begin(), w.computer_gangs.end(), 0);
  std::fill_n(w.computer_gangs.begin(), 3, 1);
  std::vector<std::uint32_t> asked;
  sim::world::WeekOptions o = quiet();
  const WeekReport r = run_week_processing(w, o, [&](World&, std::uint32_t s) {
    asked.push_back(s);
    return s != 1;
  });
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{0, 1}));
  std::size_t slot0 = 0;
  for (const auto& e : r.entries) {
    EXPECT_NE(e.gang, std::optional<std::uint32_t>(1));
    EXPECT_NE(e.gang, std::optional<std::uint32_t>(2));
    slot0 += e.gang == std::optional<std::uint32_t>(0) ? 1 : 0;
    EXPECT_FALSE(e.label.starts_with("week-processing step 8")) << e.label;
  }
  EXPECT_EQ(slot0, ai_turn_phases().size());
  const auto [step, go_on] = run_week_processing_step(w, o, static_cast<std::uint32_t>(w.gang_bytes()) + 1);
  EXPECT_TRUE(go_on);  // no hook any more
}

}  // namespace
