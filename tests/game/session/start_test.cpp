// Sessions started from a launch: the real makers on the synthetic
// installation, and the maker and seed each kind of launch takes.
#include "game/session/start.hpp"

#include <gtest/gtest.h>

#include "formats/save/objects/gang.hpp"
#include "game/shell/crt.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/saved_games.hpp"

namespace {

namespace gs = game::session;
using game::shell::setup::Leader;

// The first name in gang slot 0's record.
std::string leader_name(const sim::world::World& w) {
  const auto* g = w.obj(w.gang_slots.at(0).gang).data.get<sim::world::object::Class::Gang>();
  return g ? formats::save::objects::person::name_text(g->first_name) : std::string();
}

TEST(SessionStart, ANewGameAndASavedGameStart) {
  test_support::SynthInstall in;
  auto added = synth::add_saved_games(in.dir.path());
  ASSERT_TRUE(added) << added.error();
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  const auto streams = std::make_shared<game::shell::crt::State>();
  Leader leader = Leader::defaults();
  leader.first = "Ada";

  auto game = gs::start(in.game, gs::Scenario{"SCENARIO 0", leader}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(game) << game.error();
  ASSERT_TRUE(*game);
  EXPECT_EQ((*game)->path, in.game.path("Scenarios/Scenario0.tut"));
  EXPECT_EQ((*game)->launch.leader, leader);
  EXPECT_TRUE((*game)->playing());
  EXPECT_EQ(leader_name((*game)->world), "Ada");  // the scenario started with the leader
  EXPECT_EQ((*game)->world.crt_streams, streams);  // every made world runs on the streams handed in

  auto saved = gs::start(in.game, gs::Save{"Week 25.011"}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(*saved);
  EXPECT_EQ((*saved)->path.filename(), "Week 25.011");
  EXPECT_TRUE((*saved)->processing_pending);
  EXPECT_EQ((*saved)->world.crt_streams, streams);

  auto quit = gs::start(in.game, gs::Quit{}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(quit);
  EXPECT_FALSE(*quit);
  EXPECT_EQ(gs::start(in.game, gs::Save{"none.sav"}, false, 0, std::nullopt, streams).error(),
            "save \"none.sav\" not found (Saved Games, Scenarios, Tutorials)");
}

std::uint32_t clock_ms() { return 5; }

// The clock word the gang in slot `g` recorded.
std::uint32_t gang_clock(const sim::world::World& w, std::size_t g) {
  const auto* d = w.obj(w.gang_slots.at(g).gang).data.get<sim::world::object::Class::Gang>();
  return d ? d->start_clock : 0;
}

// Each kind of launch reaches its own maker: a tutorial with its leader, an
// unknown scenario's failure, and new cities on the seed given (with the
// clock handed to the gangs) or on the system clock's seconds.
TEST(SessionStart, EachLaunchGoesToItsMaker) {
  test_support::SynthInstall in;
  test_support::TempDir cwd;
  test_support::ScopedCwd at(cwd.path());
  const auto streams = std::make_shared<game::shell::crt::State>();
  Leader l = Leader::defaults();
  l.first = "Al";

  auto tut = gs::start(in.game, gs::Tutorial{in.game.path("Tutorials/Tutorial0.tut").string(), l}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(tut) << tut.error();
  ASSERT_TRUE(*tut);
  EXPECT_EQ((*tut)->path, in.game.path("Tutorials/Tutorial0.tut"));
  EXPECT_EQ(leader_name((*tut)->world), "Al");

  EXPECT_FALSE(gs::start(in.game, gs::Scenario{"S", l}, false, 0, std::nullopt, streams));

  auto seeded = gs::start(in.game, gs::NewCity{{}, l}, true, 7, &clock_ms, streams);
  ASSERT_TRUE(seeded) << seeded.error();
  ASSERT_TRUE(*seeded);
  const sim::world::World& w = (*seeded)->world;
  EXPECT_EQ(w.city_seed, 7u);
  EXPECT_EQ(w.game.city.width, 40u);
  EXPECT_EQ(w.game.city.height, 32u);
  EXPECT_EQ(w.gang_count(), 4u);
  EXPECT_EQ(gang_clock(w, 0), 5u);
  EXPECT_EQ((*seeded)->launch.leader, l);
  EXPECT_EQ((*seeded)->world.crt_streams, streams);

  auto now = gs::start(in.game, gs::NewCity{{}, l}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(now) << now.error();
  ASSERT_TRUE(*now);
  EXPECT_GT((*now)->world.city_seed, 1'700'000'000u);
  EXPECT_NE(gang_clock((*now)->world, 0), 5u);  // no clock handed on
}

}  // namespace
