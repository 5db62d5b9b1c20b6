// Scenario and tutorial sessions started from the installed game's files.
#include <gtest/gtest.h>

#include "formats/tables/tables.hpp"
#include "game/shell/crt.hpp"
#include "game/session/session.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/saved_games.hpp"

namespace {

using game::session::Session;
using game::session::Starts;
using game::session::StartsSwap;
using sim::city_gen::new_game::LeaderDetails;

struct Started {
  std::vector<std::optional<LeaderDetails>> leaders;
  std::uint32_t state = 0;
  int calls = 0;
};
thread_local Started started;

std::vector<std::uint8_t> record_scenario(sim::world::World& w, std::span<const std::optional<LeaderDetails>> l,
                                          std::uint32_t& state) {
  started.leaders.assign(l.begin(), l.end());
  started.state = state;
  ++started.calls;
  w.crt_word = 99;  // the session sets the stream word afterwards
  state = 12345;
  return {};
}

void record_tutorial(sim::world::World&, std::span<const std::optional<LeaderDetails>> l) {
  started.leaders.assign(l.begin(), l.end());
  ++started.calls;
}

struct NewSessions : ::testing::Test {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at{cwd.path()};
  game::shell::crt::StateGuard crt;
  StartsSwap<decltype(Starts::start_scenario)> scenario{&Starts::start_scenario, &record_scenario};
  StartsSwap<decltype(Starts::start_tutorial)> tutorial{&Starts::start_tutorial, &record_tutorial};
  game::shell::setup::Leader leader = [] {
    auto l = game::shell::setup::Leader::standard();
    l.first = "Ada";
    l.face_bits = 0x1FFFF;
    return l;
  }();
  NewSessions() {
    started = {};
    auto added = synth::add_saved_games(in.dir.path());
    EXPECT_TRUE(added) << (added ? "" : added.error());
  }
};

TEST_F(NewSessions, AScenarioOfTheListStartsWithTheLeader) {
  const auto tables = formats::tables::Tables::load(in.game);
  ASSERT_TRUE(tables);
  const auto& entry = tables->scenarios.at(0);
  ASSERT_EQ(entry.tail, "Scenario0.tut");

  game::shell::crt::set_main(777);
  auto s = Session::new_game_with(in.game, "SCENARIO 0", leader);  // the case of letters aside
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->path, in.game.path("Scenarios/Scenario0.tut"));
  EXPECT_EQ(s->launch.scenario_path, "Scenarios\\Scenario0.tut");
  EXPECT_EQ(s->launch.scenario_name, entry.text);
  EXPECT_EQ(s->launch.leader, leader);
  EXPECT_EQ(started.calls, 1);
  ASSERT_EQ(started.leaders.size(), 1u);
  EXPECT_EQ(started.leaders[0], leader.details());
  EXPECT_EQ(started.state, 777u);
  EXPECT_EQ(game::shell::crt::state().main, 12345u);  // the main stream goes on from the start's draws
  EXPECT_EQ(s->world.crt_word, 1u);
  EXPECT_TRUE(s->edges_done);
  EXPECT_TRUE(s->keep_milestones);
  EXPECT_TRUE(s->processing_pending);
  EXPECT_TRUE(s->playing());
  EXPECT_EQ(s->leader, leader.details());
}

TEST_F(NewSessions, ANameOfNoEntryIsLoadedAsAFile) {
  auto s = Session::new_game_with(in.game, "Scenario0.tut", leader);
  ASSERT_TRUE(s) << s.error();
  EXPECT_FALSE(s->launch.scenario_path);
  EXPECT_FALSE(s->launch.scenario_name);
  EXPECT_EQ(started.calls, 1);

  auto plain = Session::new_game(in.game, "Scenario0.tut");
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->launch.leader, game::shell::setup::Leader::standard());
  EXPECT_EQ(plain->leader, game::shell::setup::Leader::standard().details());
  EXPECT_EQ(started.calls, 2);

  auto missing = Session::new_game_with(in.game, "Nowhere", leader);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "save \"Nowhere\" not found (Saved Games, Scenarios, Tutorials)");
  EXPECT_EQ(started.calls, 2);
}

TEST_F(NewSessions, TheInstalledSavesLoad) {
  for (const char* name : {"Week 25.011", "Records.011", "Scene1.dat", "Tutorial0.tut"}) {
    auto s = Session::load(in.game, name);
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->processing_pending);
  }
  auto s = Session::load(in.game, "Records.011");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->fan, game::session::save_out::PassThrough::read(synth::addition_records()));
  for (const auto& p : s->fan.payloads) EXPECT_TRUE(p);
}

TEST_F(NewSessions, ATutorialNeedsATutorialFile) {
  auto s = Session::start_tutorial(in.game, "Scenario0.tut", leader);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(), in.game.path("Scenarios/Scenario0.tut").string() + ": a scenario file, not a tutorial");
  EXPECT_EQ(started.calls, 0);
}

// A tutorial file is a save: its looks bytes lie one further on.
TEST_F(NewSessions, ATutorialFileStartsWithOneLeaderPerSlot) {
  auto s = Session::start_tutorial(in.game, "Tutorial0.tut", leader);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.record_shift, 1u);
  EXPECT_EQ(started.calls, 1);
  ASSERT_EQ(started.leaders.size(), s->world.gang_slots.size());
  EXPECT_EQ(started.leaders[0], leader.details());
  EXPECT_EQ(s->leader, leader.details());
  EXPECT_EQ(s->launch.leader, leader);
}

}  // namespace
