// Scenario and tutorial sessions started from the installed game's files.
#include <gtest/gtest.h>

#include "formats/tables/tables.hpp"
#include "formats/save/objects/gang.hpp"
#include "game/shell/crt.hpp"
#include "game/session/session_launch.hpp"
#include "sim/city_gen/new_game.hpp"
#include "game/session/session.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/saved_games.hpp"

namespace {

using game::session::Session;
using sim::city_gen::new_game::LeaderDetails;
using sim::world::object::Class;

// The first name in gang slot `slot`'s record.
std::string first_name(const sim::world::World& w, std::size_t slot) {
  const auto* g = w.obj(w.gang_slots.at(slot).gang).data.get<Class::Gang>();
  return g ? formats::save::objects::person::name_text(g->first_name) : std::string();
}

// Whether every object of `a` holds what the same object of `b` holds.
bool same_objects(const sim::world::World& a, const sim::world::World& b) {
  if (a.objects.size() != b.objects.size()) return false;
  for (std::size_t i = 0; i < a.objects.size(); ++i)
    if (a.objects[i].cls != b.objects[i].cls || !(a.objects[i].data == b.objects[i].data)) return false;
  return true;
}

struct NewSessions : ::testing::Test {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at{cwd.path()};
  // The running game's streams, which a started scenario takes.
  const game::shell::crt::Shared streams = std::make_shared<game::shell::crt::State>();
  game::shell::setup::Leader leader = [] {
    auto l = game::shell::setup::Leader::defaults();
    l.first = "Ada";
    l.face_bits = 0x1FFFF;
    return l;
  }();
  NewSessions() {
    auto added = synth::add_saved_games(in.dir.path());
    EXPECT_TRUE(added) << (added ? "" : added.error());
  }
  // The save `name` as loaded, untouched by any start.
  sim::world::World loaded(std::string_view name) {
    auto s = Session::load(in.game, name);
    EXPECT_TRUE(s) << (s ? "" : s.error());
    return s ? std::move(s->world) : sim::world::World{};
  }
};

TEST_F(NewSessions, AScenarioOfTheListStartsWithTheLeader) {
  const auto tables = formats::tables::Tables::load(in.game);
  ASSERT_TRUE(tables);
  const auto& entry = tables->scenarios.at(0);
  ASSERT_EQ(entry.tail, "Scenario0.tut");

  // The scenario started by hand: its informer levels drawn from the
  // main stream's state, the leader in slot 0.
  sim::world::World by_hand = loaded("Scenario0.tut");
  std::uint32_t state = 777;
  const std::vector<std::optional<LeaderDetails>> leaders{leader.details()};
  sim::city_gen::new_game::start_scenario(by_hand, leaders, state);
  ASSERT_NE(state, 777u);

  game::shell::crt::set_main(*streams, 777);
  auto s = Session::new_game_with(in.game, "SCENARIO 0", leader, streams);  // the case of letters aside
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->path, in.game.path("Scenarios/Scenario0.tut"));
  EXPECT_EQ(s->launch.scenario_path, "Scenarios\\Scenario0.tut");
  EXPECT_EQ(s->launch.scenario_name, entry.text);
  EXPECT_EQ(s->launch.leader, leader);
  EXPECT_TRUE(same_objects(s->world, by_hand));
  EXPECT_EQ(first_name(s->world, 0), "Ada");
  EXPECT_EQ(streams->main, state);  // the main stream goes on from the start's draws
  EXPECT_EQ(s->world.crt_streams, streams);
  EXPECT_EQ(s->world.crt_word, 1u);  // set after the start
  EXPECT_TRUE(s->edges_done);
  EXPECT_TRUE(s->keep_milestones);
  EXPECT_TRUE(s->processing_pending);
  EXPECT_TRUE(s->playing());
  EXPECT_EQ(s->leader, leader.details());
}

TEST_F(NewSessions, ANameOfNoEntryIsLoadedAsAFile) {
  auto s = Session::new_game_with(in.game, "Scenario0.tut", leader, streams);
  ASSERT_TRUE(s) << s.error();
  EXPECT_FALSE(s->launch.scenario_path);
  EXPECT_FALSE(s->launch.scenario_name);
  EXPECT_EQ(first_name(s->world, 0), "Ada");

  auto plain = Session::new_game(in.game, "Scenario0.tut", streams);
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->launch.leader, game::shell::setup::Leader::defaults());
  EXPECT_EQ(plain->leader, game::shell::setup::Leader::defaults().details());
  EXPECT_EQ(first_name(plain->world, 0), game::shell::setup::Leader::defaults().first);

  auto missing = Session::new_game_with(in.game, "Nowhere", leader, streams);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "save \"Nowhere\" not found (Saved Games, Scenarios, Tutorials)");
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
}

// A tutorial file is a save: its looks bytes lie one further on.
TEST_F(NewSessions, ATutorialFileStartsWithOneLeaderPerSlot) {
  // By hand: the leader in slot 0, every other slot's leader its own.
  sim::world::World by_hand = loaded("Tutorial0.tut");
  ASSERT_GT(by_hand.gang_count(), 1u);
  std::vector<std::optional<LeaderDetails>> leaders;
  for (std::uint32_t i = 0; i < by_hand.gang_count(); ++i)
    leaders.emplace_back(game::session::session_launch::leader_from_gang(by_hand, i, leader).details());
  leaders[0] = leader.details();
  sim::city_gen::new_game::start_tutorial(by_hand, leaders);
  const std::string second = first_name(by_hand, 1);

  auto s = Session::start_tutorial(in.game, "Tutorial0.tut", leader);
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->world.record_shift, 1u);
  EXPECT_TRUE(same_objects(s->world, by_hand));
  EXPECT_EQ(s->world.tutorial, 1u);
  EXPECT_EQ(first_name(s->world, 0), "Ada");
  EXPECT_EQ(first_name(s->world, 1), second);
  EXPECT_EQ(s->leader, leader.details());
  EXPECT_EQ(s->launch.leader, leader);
}

}  // namespace
