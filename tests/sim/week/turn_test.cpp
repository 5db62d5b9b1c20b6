// The weekly turn's driver: the phase wrapper, the two phase tables of the
// week end and the processing steps, run on small worlds with recording
// doubles for every service.
#include "sim/week/turn.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "sim/week/processing.hpp"
#include "sim/week/full_city_fx.hpp"
#include "sim/week/run.hpp"
#include "sim/week/week_end.hpp"
#include "sim/week/week_services_fx.hpp"
#include "sim/world/world.hpp"
#include "sim/world/world_fx.hpp"

namespace {

using namespace sim::week;
using sim::world::World;
using sim::world::object::Class;
using week_services_fx::doubles;
using week_services_fx::quiet;
using week_services_fx::Recorder;
using week_services_fx::Script;

// A world of `slots` gang slots, each holding a gang; objects after the
// gangs: the police, then the FBI, as asked.
World city(std::size_t slots, bool police = true, bool fbi = true) {
  std::vector<sim::world::object::Object> objs;
  for (std::size_t i = 0; i < slots; ++i) objs.push_back(world_fx::obj(Class::Gang, 900 + i));
  objs.push_back(world_fx::obj(Class::Lawyer, 700));
  World w = world_fx::world_of(std::move(objs));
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

TEST(WeekTurnDriver, NoCounterpartEntriesTakeNoWrapper) {
  World w = city(2);
  w.order_serial = 5;
  sim::week::Run run(w);
  run.no_counterpart("Net_week_flush", 0x46AAD0);
  EXPECT_EQ(run.report().entries[0],
            (PhaseEntry{std::nullopt, PhaseStatus::NoCounterpart, "", "Net_week_flush", 0x46AAD0, 0, 5}));
}

// WF_TRACE_PAIRS set, whatever its value, while alive.
struct PairsOn {
  explicit PairsOn(const char* value) { setenv("WF_TRACE_PAIRS", value, 1); }
  ~PairsOn() { unsetenv("WF_TRACE_PAIRS"); }
};

TEST(WeekTurnDriver, PairTraceLinesWhileTheSwitchIsSetEvenEmpty) {
  World w = city(2);
  auto& lawyer = *w.objects.at_mut(2).data.get<Class::Lawyer>();
  lawyer.f_124 = 3;
  const auto phase = [&](sim::week::Run& run) {
    run.step("Gang_week_update", 0x6CFB30, 0u, [&] {
      w.objects.at_mut(2).data.get<Class::Lawyer>()->f_124 = 4;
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
    off.objects.at_mut(2).data.get<Class::Lawyer>()->f_124 = 9;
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
  Script script;
  Recorder rec(script);
  int endings = 0;
  const WeekReport r = run_week_with_ending(w, quiet(), [&](World&, std::optional<std::uint8_t> e) {
    ++endings;
    EXPECT_EQ(e, std::nullopt);
  }, doubles());
  EXPECT_EQ(labels(r), full_rows(4));
  EXPECT_EQ(endings, 1);
  EXPECT_EQ(w.week, 1u);
  EXPECT_EQ(script.calls.front(), "mirror_columns");
}

TEST(WeekEnd, WithoutPoliceOrFbiOnlyTheSkippedSuspicionEntry) {
  World w = city(4, false, false);
  const WeekReport r = run_week(w, quiet(), doubles());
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
    const WeekReport r = run_week(w, o, doubles());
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
  const WeekReport r = run_week_with_ending(w, quiet(), [&](World&, std::optional<std::uint8_t> e) { seen = e; },
                                            doubles());
  EXPECT_EQ(r.game_end, 1);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(find(r, "GameEnd_check"), nullptr);
  EXPECT_EQ(find(r, "HallOfFame_add (front end: game::hof)"), nullptr);
}

TEST(WeekEnd, GameEndCheckGetsThePlayersSlot) {
  // Capped at 3 in worlds of at most 4 slots, the real slot beyond.
  struct Case {
    std::size_t slots;
    std::uint8_t player, want;
  };
  for (const Case& c : {Case{4, 2, 2}, {4, 5, 3}, {2, 1, 1}, {5, 4, 4}, {8, 6, 6}}) {
    World w = city(c.slots);
    w.player_gang = c.player;
    static std::optional<std::uint8_t> seen;
    seen.reset();
    WeekServices s = doubles();
    s.game_end_week = [](World&, std::uint8_t slot, bool) -> std::uint8_t {
      seen = slot;
      return 0;
    };
    (void)run_week_with_ending(w, quiet(), [](World&, std::optional<std::uint8_t>) {}, s);
    EXPECT_EQ(seen, c.want) << c.slots << " slots, player " << int(c.player);
  }
}

TEST(WeekEnd, HumanGangOutIsEliminatedAfterTheEnding) {
  World w = city(4);
  w.computer_gangs = {0, 1, 1, 1, 0, 0, 0, 0};
  gang(w, 0).cash = static_cast<std::uint32_t>(-5);
  Script script;
  Recorder rec(script);
  std::optional<std::uint8_t> alive_at_end;
  const WeekReport r = run_week_with_ending(
      w, quiet(), [&](World& in, std::optional<std::uint8_t>) { alive_at_end = in.week_state.alive[0]; }, doubles());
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
    WeekServices services = doubles();
    services.game_end_week = WeekServices::standard().game_end_week;
    std::optional<std::uint8_t> told;
    const WeekReport r = run_week_with_ending(
        w, quiet(), [&](World&, std::optional<std::uint8_t> e) { told = e; }, services);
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
    const WeekReport r = run_week(w, quiet(), doubles());
    EXPECT_EQ(count(r, "Fan gang merger (gang_merger::week_end)"), merger ? 1u : 0u);
    EXPECT_EQ(count(r, "Gang_succession (AI gang)"), 1u);
    EXPECT_EQ(count(r, "Week_end: AI gang out (alive byte +0x20C = 0)"), 1u);
    EXPECT_EQ(w.week_state.alive[2], 0);
  }
}

// A merger offer left pending for a human gang (kind 4) keeps that slot out
// of the succession and the elimination; any other kind goes on to them.
TEST(WeekEnd, APendingMergerOfferSkipsTheSuccessionOfItsSlot) {
  static std::uint8_t answer = 0;
  for (const std::uint8_t kind : {0, 3, 4, 5}) {
    World w = city(4);
    w.computer_gangs = {0, 1, 1, 1, 0, 0, 0, 0};
    w.week_state.merger_on = true;
    gang(w, 2).out_of_game = 1;
    WeekServices s = doubles();
    answer = kind;
    s.gang_merger_week_end = [](World&, std::uint32_t) { return answer; };
    const WeekReport r = run_week(w, quiet(), s);
    const std::size_t later = kind == 4 ? 0u : 1u;
    EXPECT_EQ(count(r, "Fan gang merger (gang_merger::week_end)"), 1u) << int{kind};
    EXPECT_EQ(count(r, "Gang_succession (AI gang)"), later) << int{kind};
    EXPECT_EQ(count(r, "Week_end: AI gang out (alive byte +0x20C = 0)"), later) << int{kind};
  }
}

// Judges wanted are constant 1 less the judges listed, attorneys wanted
// constant 2 less the attorneys listed, never below 0; each wanted one is
// asked for once.
TEST(WeekEnd, CourtStaffWantedFromTheirConstants) {
  struct Case {
    std::int32_t judges_value, attorneys_value;
    std::size_t listed;
    std::int32_t judges, attorneys;
  };
  for (const Case c : {Case{3, 7, 1, 2, 6}, Case{7, 3, 1, 6, 2}, Case{1, 0, 2, 0, 0}}) {
    World w = city(2);
    w.tables.constants.items[1] = c.judges_value;
    w.tables.constants.items[2] = c.attorneys_value;
    w.lists.rows[9].assign(c.listed, 0);
    w.lists.rows[10].assign(c.listed, 1);
    Script script;
    Recorder rec(script);
    const WeekReport r = run_week(w, quiet(), doubles());
    EXPECT_EQ(r.figures[figure::JUDGES_WANTED], c.judges) << c.judges_value;
    EXPECT_EQ(r.figures[figure::ATTORNEYS_WANTED], c.attorneys) << c.judges_value;
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "create_judge"), c.judges) << c.judges_value;
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "create_attorney"), c.attorneys) << c.judges_value;
  }
}

// A mayor whose week count passed 21 starts an election; without a note of
// its own the entry carries the whole standing note.
TEST(WeekEnd, TheMayorsElectionNoteIsWhole) {
  World w = city(2);
  WeekServices s = doubles();
  s.mayor_week_with = [](World& w, const ElectionHook& hook) -> std::uint8_t {
    hook(w);
    return 1;
  };
  const WeekReport r = run_week(w, quiet(), s);
  const PhaseEntry* e = find(r, "mayor +0x2A4 weekly (vtable +0x50 = 0x4C32F0)");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->status, PhaseStatus::Partial);
  EXPECT_EQ(e->note,
            "sim::police_week::mayor_week; week counter past 21: election started (sim::election_shares::start_world "
            "0x4BCD00; \r\n                 emulator: sds.02 field-equal, run 50 c; other candidate picks code-read)");
}

TEST(WeekEnd, ScriptedDrawsAreCountedPerPhase) {
  World w = city(2);
  Script script;
  script.draws = {{"week_heat_map", 3}, {"gang_week_update", 2}};
  Recorder rec(script);
  const std::uint32_t seed = w.rng.state;
  const WeekReport r = run_week(w, quiet(), doubles());
  EXPECT_EQ(find(r, "Week_end: block heat map +0x74 = +0x76 \xC3\x97 255 / max")->draws, 3);
  EXPECT_EQ(count(r, "Gang_week_update"), 2u);
  for (const auto& e : r.entries)
    if (e.label == "Gang_week_update") {
      EXPECT_EQ(e.draws, 2);
    }
  // The state after the week's seven draws, from an outside implementation
  // of the generator.
  if (std::system("python3 -c 'pass' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not found";
  const std::string cmd = "python3 -c 's=" + std::to_string(seed) +
                          "\nfor _ in range(7):\n s=(s*214013+2531011)%4294967296\nprint(s)'";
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
  set_ai_turn_hook([&](World&, std::uint32_t s) {
    asked.push_back(s);
    return s != 1;
  });
  sim::world::WeekOptions o = quiet();
  const WeekReport r = run_week_processing(w, o);
  set_ai_turn_hook(std::nullopt);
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
