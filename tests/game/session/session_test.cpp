#include "game/session/session.hpp"

#include <gtest/gtest.h>

#include "base/debug_form.hpp"
#include "game/shell/crt.hpp"
#include "game/session/hof_calls.hpp"
#include "game/session/small_session.hpp"
#include "game/session/weekproc.hpp"
#include "game/windows/popups.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/news/news_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "support/scoped.hpp"

namespace {

using namespace game::session;
using sim::people::TickState;
using sim::world::World;
using game_fx::gang;

// A session on the small world, its week three ticks long.
struct SessionTurns : ::testing::Test {
  game_fx::HofCalls hof;
  Session s = game_fx::small_session();
  game_fx::Reports reports{s};
  // Ticks until the week ends; the ticks it took.
  int run_week() {
    for (int n = 1; n <= 100; ++n)
      if (s.tick_once()) return n;
    ADD_FAILURE() << "the week did not end";
    return 0;
  }
};

TEST_F(SessionTurns, WeekEndsIntoTheBoxAndTicksStop) {
  s.world.week = 24;
  EXPECT_EQ(run_week(), 3);
  ASSERT_EQ(reports.seen.size(), 1u);
  const auto& turn = reports.seen[0];
  EXPECT_FALSE(turn.step);
  EXPECT_TRUE(turn.on_main);
  EXPECT_FALSE(game::shell::crt::in_main(*s.world.crt_streams));
  EXPECT_EQ(s.report, summary_of(24, turn.report));
  EXPECT_EQ(s.week_box, "Week 25 has ended. (80 steps, 11 not reproduced yet)");
  EXPECT_EQ(s.world.week, 25u);
  EXPECT_TRUE(s.processing_pending);
  EXPECT_TRUE(s.playing());
  // The session's turn leaves the processing steps and the organiser's
  // paper to later.
  EXPECT_FALSE(reports.ran("Gang_human_turn"));
  EXPECT_FALSE(reports.ran("News_build (organiser open)"));
  const auto clock = s.tick.clock;
  EXPECT_FALSE(s.tick_once());
  EXPECT_EQ(s.tick.clock, clock);
  EXPECT_EQ(reports.seen.size(), 1u);

  // The next week starts from the counter the turn left.
  s.week_box.reset();
  s.tick.clock.start_week(1);
  EXPECT_EQ(run_week(), 3);
  ASSERT_EQ(reports.turns(), 2);
  EXPECT_EQ(s.report->week, 25u);
  EXPECT_TRUE(s.week_box->starts_with("Week 26 has ended. (")) << *s.week_box;
}

// A tick draws the C run-time's sim stream, the world's word outside a main
// section, and leaves the parked main stream alone.
TEST_F(SessionTurns, TheTickDrawsOnTheSimStream) {
  s.world.sound_switch = 1;
  s.world.sound_bursts.emplace_back();  // plays at its first step, two draws
  s.world.crt_word = 7;
  const std::uint32_t main = s.world.crt_streams->main;
  EXPECT_FALSE(s.tick_once());  // the people's half, with the sounds, is every other tick
  EXPECT_FALSE(s.tick_once());
  EXPECT_EQ(s.world.crt_streams->main, main);
  EXPECT_NE(s.world.crt_word, 7u);
}

// A waiting merger offer is answered when the week ends if the answer is
// preset, and declined when the week's box closes.
TEST_F(SessionTurns, AWaitingMergerOfferIsAnsweredOrDeclined) {
  for (const auto answer : {sim::gangs::gang_merger::ANSWER_NO, sim::gangs::gang_merger::ANSWER_ASK}) {
    SCOPED_TRACE(int(answer));
    Session t = game_fx::small_session();
    t.world.rules.merger_answer = answer;
    t.world.week_state.pending_offer = sim::world::MergerOffer{7, 6, 100};
    t.end_week();
    ASSERT_TRUE(t.week_box);
    EXPECT_EQ(t.world.week_state.pending_offer.has_value(), answer == sim::gangs::gang_merger::ANSWER_ASK);
    t.close_week_box();
    EXPECT_FALSE(t.world.week_state.pending_offer);
  }
}

TEST_F(SessionTurns, TheWeeksEndClosesThePopups) {
  using sim::world::object::Class;
  using HoodBase = formats::save::objects::person::HoodBase;
  // A marked lieutenant, a marked gang and a lieutenant in a dead slot; a
  // popup of an object beyond the store.
  const sim::world::ObjId lt = s.world.objects.push(world_fx::obj(Class::Lieutenant, 1));
  const sim::world::ObjId dead = s.world.objects.push(world_fx::obj(Class::Lieutenant, 3));
  const sim::world::ObjId marked[] = {lt, 0, dead};
  for (const sim::world::ObjId id : marked) s.world.obj_mut(id).data.part<HoodBase>()->flags = 0x00800005;
  s.world.dead.insert(dead);
  s.tick = TickState::make(s.world);
  game_fx::week_of(s.tick, 2);
  game::windows::person_popup::Popups popups;
  for (sim::world::ObjId id : {lt, sim::world::ObjId{0}, dead, sim::world::ObjId{99}}) popups.list.emplace_back().object = id;
  std::vector<std::uint32_t> flags;
  const auto close = [&](World& w) {
    popups.close_all(w);
    EXPECT_TRUE(reports.seen.empty());  // before the weekly turn
    for (const sim::world::ObjId id : marked) flags.push_back(w.obj(id).data.part<HoodBase>()->flags);
  };
  EXPECT_FALSE(s.tick_with(close));
  EXPECT_EQ(popups.list.size(), 4u);
  EXPECT_TRUE(s.tick_with(close));
  EXPECT_TRUE(popups.list.empty());
  EXPECT_TRUE(s.week_box);
  EXPECT_EQ(reports.turns(), 1);
  EXPECT_EQ(flags, (std::vector<std::uint32_t>{5, 5, 0x00800005}));
}

// A week is recorded in the hall of fame only through the recorder the
// program gives.
TEST(Session, TheHallOfFameRecordsThroughTheRecorderGiven) {
  World w;
  const HallOfFame before = record_weeks_with(nullptr);
  EXPECT_EQ(hof_week_end(w, 4, nullptr), std::nullopt);
  record_weeks_with([](World&, std::uint8_t ending, const game::shell::mods_glue::Glue* mods) -> std::optional<std::size_t> {
    return ending + (mods ? 2u : 1u);
  });
  EXPECT_EQ(hof_week_end(w, 4, nullptr), 5u);
  const game::shell::mods_glue::Glue glue;
  EXPECT_EQ(hof_week_end(w, 4, &glue), 6u);  // the glue is handed on
  EXPECT_NE(record_weeks_with(before), nullptr);
}

TEST(Session, CashOfThePlayersGang) {
  using sim::world::object::Class;
  Session s;
  s.world = world_fx::world_of({world_fx::obj(Class::Gang, 1), world_fx::obj(Class::Gang, 2)});
  s.world.obj_mut(1).data.get<Class::Gang>()->cash = 0xFFFFFFF6u;
  for (sim::world::ObjId id = 0; id < 2; ++id) {
    s.world.gang_slots.emplace_back();
    s.world.gang_slots.back().gang = id;
  }
  s.world.player_gang = 5;  // beyond the slots: the last one
  EXPECT_EQ(s.cash(), -10);
}

TEST_F(SessionTurns, ProcessingStepsRunInOrderOnce) {
  // The last week's report entries go at the first step, and only then.
  auto& entries = s.world.game.report.entries;
  using Entry = std::remove_reference_t<decltype(entries)>::value_type;
  entries.push_back(Entry{});
  EXPECT_FALSE(s.week_step(0));  // nothing pending
  EXPECT_EQ(entries.size(), 1u);
  s.processing_pending = true;
  EXPECT_FALSE(s.week_step(1));
  EXPECT_TRUE(s.week_step(0));
  EXPECT_TRUE(entries.empty());
  entries.push_back(Entry{});
  EXPECT_FALSE(s.week_step(0));
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(s.next_step, 1u);
  EXPECT_FALSE(s.week_step(3));
  EXPECT_EQ(s.next_step, 1u);
  for (std::uint32_t i = 1; i < 8; ++i) EXPECT_TRUE(s.week_step(i));
  EXPECT_EQ(s.next_step, std::nullopt);
  EXPECT_FALSE(s.week_step(8));
  EXPECT_EQ(reports.steps(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (const auto& r : reports.seen) EXPECT_TRUE(r.on_main);
  // Each gang's turn in its own step.
  EXPECT_TRUE(reports.ran("Gang_human_turn"));

  // Every step at once, once.
  reports.seen.clear();
  s.processing_pending = true;
  EXPECT_TRUE(s.hit_the_streets());
  EXPECT_EQ(reports.steps(), (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(s.hit_the_streets());
  EXPECT_EQ(reports.seen.size(), 8u);
}

// The weekly turn's ending code on real worlds, and what each makes of the
// game: the tutorial's win records nothing; otherwise the hall of fame
// records the week and an ending keeps the rank the player holds.
TEST_F(SessionTurns, EndingsGiveThePhase) {
  struct Case {
    const char* what;
    void (*set)(Session&);
    std::optional<std::size_t> earlier, now;
    Phase phase;
    int hof_calls;
  };
  const auto no_stances = [](Session& t) {
    for (std::uint32_t i = 0; i < 4; ++i)
      for (std::uint32_t j = 0; j < 4; ++j) gang(t.world, i).stance[j] = 0;
  };
  const std::vector<Case> cases = {
      {"tutorial won", [](Session& t) { t.world.tutorial = 1; }, std::nullopt, 1, Over{1, 6}, 0},
      {"no ending", [](Session&) {}, std::nullopt, 4, Playing{}, 1},
      {"no rival in a stance, earlier rank kept", no_stances, 1, std::nullopt, OverRanked{1, 2, 2}, 1},
      {"the player in debt, low rank", [](Session& t) { gang(t.world, 0).cash = static_cast<std::uint32_t>(-1); },
       std::nullopt, 5, OverRanked{5, 9, 3}, 1},
      {"no rival in a stance, no rank", no_stances, std::nullopt, std::nullopt, Over{2, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session t = game_fx::small_session();
    c.set(t);
    t.last_hof_rank = c.earlier;
    hof.rank = c.now;
    hof.calls = 0;
    t.end_week();
    EXPECT_EQ(t.phase, c.phase);
    EXPECT_EQ(hof.calls, c.hof_calls);
    EXPECT_EQ(t.processing_pending, t.playing());
    EXPECT_EQ(t.week_box.has_value(), t.playing());
    EXPECT_FALSE(t.tick_once() && !t.playing());
    if (!t.playing()) {
      EXPECT_FALSE(t.week_step(0));
      const std::uint32_t week = t.world.week;
      t.end_week();  // nothing runs once over
      EXPECT_EQ(t.phase, c.phase);
      EXPECT_EQ(t.world.week, week);
    }
  }
  // Ending 0 goes on playing and records the week.
  Session t = game_fx::small_session();
  hof.calls = 0;
  t.take_ending(0);
  EXPECT_EQ(t.phase, Phase{Playing{}});
  EXPECT_EQ(hof.calls, 1);
}

TEST_F(SessionTurns, ClosingTheBoxStartsTheWeekAndTheOrganiser) {
  s.tick.clock.clock = 5000;
  s.tick.clock.week_over = true;
  s.world.speed = 0;
  s.week_box = "x";
  s.world.territory_edges[0] = {9, 9, 9};
  // The player's income earns the paper a milestone bit unless kept.
  gang(s.world, 0).legal_income = 20000;
  gang(s.world, 0).milestones = 0;
  s.keep_milestones = true;
  s.close_week_box();
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(s.tick.clock.start, 5000u);
  EXPECT_EQ(s.world.week_start, 5000u);
  EXPECT_FALSE(s.tick.clock.week_over);
  EXPECT_EQ(s.tick.clock.speed, 1);
  EXPECT_EQ(s.world.territory_edges[0], std::vector<std::uint8_t>(1, 0));  // one entry per block
  EXPECT_TRUE(s.newspaper);
  EXPECT_EQ(gang(s.world, 0).milestones, 0u);
  EXPECT_FALSE(s.keep_milestones);
  // Edges the plan drew already stay; the paper is built again, its bits kept.
  s.world.territory_edges[0] = {9, 9, 9};
  s.edges_done = true;
  s.newspaper.reset();
  s.open_organiser();
  EXPECT_EQ(s.world.territory_edges[0], (std::vector<std::uint8_t>{9, 9, 9}));
  EXPECT_FALSE(s.edges_done);
  EXPECT_TRUE(s.newspaper);
  EXPECT_EQ(gang(s.world, 0).milestones, 0x800u);
}

TEST_F(SessionTurns, SpeedPlayerAndOrderCounter) {
  for (auto [in, want] : std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0, 1}, {4, 4}, {10, 10}, {200, 10}}) {
    EXPECT_EQ(s.set_speed(in), want);
    EXPECT_EQ(s.world.speed, want);
    EXPECT_EQ(s.tick.clock.speed, want);
  }
  EXPECT_EQ(s.player(), 0u);
  s.world.gang_slots.resize(4);
  s.world.player_gang = 6;
  EXPECT_EQ(s.player(), 3u);

  s.world.order_serial = 0xFFFE;
  const int r = s.with_serial([](World& w, std::uint16_t& local) {
    w.order_serial = static_cast<std::uint16_t>(w.order_serial + 2);
    ++local;
    return 9;
  });
  EXPECT_EQ(r, 9);
  EXPECT_EQ(s.world.order_serial, 1);  // 0xFFFE + 3, wrapped
  EXPECT_EQ(s.tick.last_order_id, 1);
}

TEST_F(SessionTurns, StepwiseRunEndsAfterTheLastStep) {
  for (std::uint32_t steps : {8u, 12u}) {
    SCOPED_TRACE(steps);
    Session t = game_fx::small_session(3, steps / 2);
    game_fx::Reports seen{t};
    t.processing_pending = true;
    game::session::weekproc::WeekProc p;
    std::vector<game::session::weekproc::Update> got;
    while (got.empty() || !got.back().done) {
      ASSERT_LT(got.size(), 20u);
      got.push_back(p.update(t));
    }
    const std::uint32_t last = steps > 10 ? steps - 1 : 9;
    EXPECT_EQ(got.size(), last + 1);
    for (std::uint32_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].ran, i < steps) << i;
    EXPECT_EQ(seen.steps().size(), steps);
    EXPECT_EQ(p.box_shown(), false);
  }
}

TEST(SaveNames, SearchPlacesAndRefusals) {
  test_support::TempDir root;
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  auto game = formats::GameDir::from_root(root.path());
  root.write("Saved Games/Week 25.011", "installed");
  cwd.write("Saved Games/Week 25.011", "user");
  root.write("Multiplayer Scenarios/Duel.sav", "m");
  root.write("Tutorials/Tut.sav", "t");
  cwd.write("loose.sav", "l");

  auto found = [&](const SaveName& n) {
    auto p = find_save(game, n);
    return p ? p->string() : p.error();
  };
  EXPECT_EQ(found(*SaveName::bare("Week 25.011")), (std::filesystem::path("Saved Games") / "Week 25.011").string());
  EXPECT_EQ(found(*SaveName::bare("Duel.sav")), game.path("Multiplayer Scenarios/Duel.sav").string());
  EXPECT_EQ(found(*SaveName::bare("Tut.sav")), game.path("Tutorials/Tut.sav").string());
  EXPECT_EQ(found(SaveName::from_command_line("loose.sav")), "loose.sav");
  EXPECT_EQ(found(*SaveName::bare("loose.sav")), "save \"loose.sav\" not found (Saved Games, Scenarios, Tutorials)");
  EXPECT_EQ(found(SaveName::from_command_line("no \"such\"")),
            "save \"no \\\"such\\\"\" not found (Saved Games, Scenarios, Tutorials)");
  for (const char* bad : {"../Week 25.011", "a/b", "", ".."})
    EXPECT_EQ(SaveName::bare(bad).error(), std::string("save name ") + base::debug_str(bad) + " is not a plain file name");
}

}  // namespace

namespace {

// The paper of each organiser opening comes from the week's build, once a
// week, and the session keeps it.
TEST_F(SessionTurns, OnePaperAWeekKeptByTheSession) {
  news_fx::StandardTexts texts;
  news_fx::Fx city(1);
  s.world = city.w;
  s.world.game.report.entries.push_back({6, 7, news_fx::notice(true, true, 0, 12, 2)});
  s.open_organiser();
  ASSERT_TRUE(s.newspaper);
  EXPECT_EQ(s.newspaper->headline, "WARLORD KILLED!");
  EXPECT_EQ(s.newspaper->subhead, "AL <SCARFACE> CAPONE KILLED IN A BLAST ON R0 STREET");
}

}  // namespace
