#include "game/session/session.hpp"

#include <gtest/gtest.h>

#include "base/debug_form.hpp"
#include "game/shell/crt.hpp"
#include "game/session/fake_turns.hpp"
#include "game/session/hof_calls.hpp"
#include "game/session/weekproc.hpp"
#include "game/windows/popups.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "sim/news/news_fx.hpp"
#include "sim/world/world_fx.hpp"
#include "support/scoped.hpp"

namespace {

using namespace game::session;
using sim::tick::run::TickState;
using sim::world::World;
using game_fx::FakeTurns;

struct SessionTurns : ::testing::Test {
  game::shell::crt::StateGuard crt;
  game_fx::HofCalls hof;
  FakeTurns fake;
  TurnsSwap swap{fake};
  Session s = [] {
    Session s;
    s.processing_pending = false;
    return s;
  }();
  void run_week() {
    while (!s.tick_once()) ASSERT_LT(fake.ticks, 100);
  }
};

TEST_F(SessionTurns, WeekEndsIntoTheBoxAndTicksStop) {
  s.succession_clock = 77;
  // A waiting offer with a preset answer is answered once the week ends.
  s.world.rules.merger_answer = sim::gangs::gang_merger::ANSWER_NO;
  s.world.week_state.pending_offer = sim::world::MergerOffer{7, 6, 100};
  run_week();
  EXPECT_EQ(fake.ticks, 3);
  EXPECT_FALSE(fake.tick_on_main);
  EXPECT_TRUE(fake.week_on_main);
  EXPECT_EQ(s.week_box, "Week 25 has ended. (5 steps, 2 not reproduced yet)");
  EXPECT_EQ(s.report, fake.summary);
  EXPECT_TRUE(s.processing_pending);
  EXPECT_FALSE(s.world.week_state.pending_offer);
  EXPECT_EQ(fake.seen.succession_clock, 77u);
  EXPECT_FALSE(fake.seen.run_steps);
  EXPECT_FALSE(fake.seen.organiser_open);
  const auto clock = s.tick.clock;
  EXPECT_FALSE(s.tick_once());
  EXPECT_EQ(fake.ticks, 3);
  EXPECT_EQ(s.tick.clock, clock);

  fake.summary = {};
  s.week_box.reset();
  fake.ticks = 0;
  run_week();
  EXPECT_EQ(s.week_box, "Week 1 has ended. (0 steps, 0 not reproduced yet)");
}

TEST_F(SessionTurns, TheWeeksEndClosesThePopups) {
  using sim::world::object::Class;
  using HoodBase = formats::save::objects::person::HoodBase;
  // A marked lieutenant, a marked gang and a lieutenant in a dead slot; a
  // popup of an object beyond the store.
  s.world = world_fx::world_of({world_fx::obj(Class::Lieutenant, 1), world_fx::obj(Class::Gang, 2), world_fx::obj(Class::Lieutenant, 3)});
  for (sim::world::ObjId id = 0; id < 3; ++id) s.world.obj_mut(id).data.part<HoodBase>()->flags = 0x00800005;
  s.world.dead.insert(2);
  game::windows::person_popup::Popups popups;
  for (sim::world::ObjId id : {0u, 1u, 2u, 7u}) popups.list.emplace_back().object = id;
  fake.week_ticks = 2;
  const auto close = [&](sim::world::World& w) { popups.close_all(w); };
  EXPECT_FALSE(s.tick_with(close));
  EXPECT_EQ(popups.list.size(), 4u);
  EXPECT_TRUE(s.tick_with(close));
  EXPECT_TRUE(popups.list.empty());
  EXPECT_TRUE(s.week_box);
  EXPECT_EQ(s.world.obj(0).data.part<HoodBase>()->flags, 5u);
  EXPECT_EQ(s.world.obj(1).data.part<HoodBase>()->flags, 5u);
  EXPECT_EQ(s.world.obj(2).data.part<HoodBase>()->flags, 0x00800005u);
}

// A week is recorded in the hall of fame only through the recorder the
// program gives.
TEST(Session, TheHallOfFameRecordsThroughTheRecorderGiven) {
  World w;
  const HallOfFame before = record_weeks_with(nullptr);
  EXPECT_EQ(hof_week_end(w, 4), std::nullopt);
  record_weeks_with([](World&, std::uint8_t ending) -> std::optional<std::size_t> { return ending + 1u; });
  EXPECT_EQ(hof_week_end(w, 4), 5u);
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
  EXPECT_EQ(fake.ran, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (bool m : fake.step_on_main) EXPECT_TRUE(m);

  // A step that ends processing ends the run.
  fake.ran.clear();
  fake.goes_on_until = 2;
  s.processing_pending = true;
  EXPECT_TRUE(s.hit_the_streets());
  EXPECT_EQ(fake.ran, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_FALSE(s.hit_the_streets());
}

TEST_F(SessionTurns, EndingsGiveThePhase) {
  struct Case {
    const char* what;
    bool tutorial;
    std::optional<std::uint8_t> code;
    std::optional<std::size_t> earlier, now;
    Phase phase;
    int hof_calls;
  };
  const std::vector<Case> cases = {
      {"tutorial won", true, 1, std::nullopt, 1, Over{1, 6}, 0},
      {"no ending", false, std::nullopt, std::nullopt, 4, Playing{}, 1},
      {"code 0", false, 0, std::nullopt, std::nullopt, Playing{}, 1},
      {"earlier rank kept", false, 2, 1, std::nullopt, OverRanked{1, 2, 2}, 1},
      {"low rank", false, 3, std::nullopt, 5, OverRanked{5, 3, 3}, 1},
      {"no rank", false, 4, std::nullopt, std::nullopt, Over{4, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session t;
    t.world.tutorial = c.tutorial;
    t.last_hof_rank = c.earlier;
    fake.end_code = c.code;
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
      t.end_week();  // nothing runs once over
      EXPECT_EQ(t.phase, c.phase);
    }
  }
}

TEST_F(SessionTurns, ClosingTheBoxStartsTheWeekAndTheOrganiser) {
  s.tick.clock.clock = 5000;
  s.tick.clock.week_over = true;
  s.world.speed = 0;
  s.week_box = "x";
  s.keep_milestones = true;
  s.world.rules.merger_answer = sim::gangs::gang_merger::ANSWER_ASK;
  s.world.week_state.pending_offer = sim::world::MergerOffer{7, 6, 100};  // declined
  s.close_week_box();
  EXPECT_EQ(s.week_box, std::nullopt);
  EXPECT_EQ(s.tick.clock.start, 5000u);
  EXPECT_EQ(s.world.week_start, 5000u);
  EXPECT_FALSE(s.tick.clock.week_over);
  EXPECT_EQ(s.tick.clock.speed, 1);
  EXPECT_FALSE(s.world.week_state.pending_offer);
  EXPECT_EQ(fake.edges, 1);
  EXPECT_EQ(fake.news, 1);
  EXPECT_TRUE(fake.kept);
  s.edges_done = true;
  s.open_organiser();
  EXPECT_EQ(fake.edges, 1);
  EXPECT_FALSE(fake.kept);
  EXPECT_FALSE(s.edges_done);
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
    s.world.gang_slots.resize(steps / 2);
    fake.ran.clear();
    s.processing_pending = true;
    s.next_step.reset();
    game::session::weekproc::WeekProc p;
    std::vector<game::session::weekproc::Update> got;
    while (got.empty() || !got.back().done) {
      ASSERT_LT(got.size(), 20u);
      got.push_back(p.update(s));
    }
    const std::uint32_t last = steps > 10 ? steps - 1 : 9;
    EXPECT_EQ(got.size(), last + 1);
    for (std::uint32_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].ran, i < steps) << i;
    EXPECT_EQ(fake.ran.size(), steps);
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
  fake.paper = [](sim::world::World& w, bool ge1, bool keep) {
    return game::session::WeekTurns({}).build_news(w, ge1, keep);
  };
  s.open_organiser();
  ASSERT_TRUE(s.newspaper);
  EXPECT_EQ(fake.news, 1);
  EXPECT_EQ(s.newspaper->headline, "WARLORD KILLED!");
  EXPECT_EQ(s.newspaper->subhead, "AL <SCARFACE> CAPONE KILLED IN A BLAST ON R0 STREET");
}

}  // namespace
