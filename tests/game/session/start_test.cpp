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
  game::shell::crt::StateGuard crt;
  Leader leader = Leader::defaults();
  leader.first = "Ada";

  auto game = gs::start(in.game, gs::Scenario{"SCENARIO 0", leader}, false, 0, std::nullopt);
  ASSERT_TRUE(game) << game.error();
  ASSERT_TRUE(*game);
  EXPECT_EQ((*game)->path, in.game.path("Scenarios/Scenario0.tut"));
  EXPECT_EQ((*game)->launch.leader, leader);
  EXPECT_TRUE((*game)->playing());
  EXPECT_EQ(leader_name((*game)->world), "Ada");  // the scenario started with the leader

  auto saved = gs::start(in.game, gs::Save{"Week 25.011"}, false, 0, std::nullopt);
  ASSERT_TRUE(saved) << saved.error();
  ASSERT_TRUE(*saved);
  EXPECT_EQ((*saved)->path.filename(), "Week 25.011");
  EXPECT_TRUE((*saved)->processing_pending);

  auto quit = gs::start(in.game, gs::Quit{}, false, 0, std::nullopt);
  ASSERT_TRUE(quit);
  EXPECT_FALSE(*quit);
  EXPECT_EQ(gs::start(in.game, gs::Save{"none.sav"}, false, 0, std::nullopt).error(),
            "save \"none.sav\" not found (Saved Games, Scenarios, Tutorials)");
}

// The session's makers, recorded.
std::vector<std::string> made;
std::expected<gs::Session, std::string> load(const formats::GameDir&, std::string_view p) {
  made.push_back(base::cat("load ", p));
  return gs::Session{};
}
std::expected<gs::Session, std::string> scenario(const formats::GameDir&, std::string_view t, const Leader&) {
  made.push_back(base::cat("scenario ", t));
  return std::unexpected(std::string("no such scenario"));
}
std::expected<gs::Session, std::string> tutorial(const formats::GameDir&, std::string_view f, const Leader& l) {
  made.push_back(base::cat("tutorial ", f, " ", l.first));
  return gs::Session{};
}
std::expected<gs::Session, std::string> city(const formats::GameDir&, const game::shell::setup::Setup&, const Leader&,
                                             std::uint32_t seed, std::span<const std::uint8_t> difficulty,
                                             std::uint32_t w, std::uint32_t h, std::uint32_t gangs,
                                             std::optional<gs::Clock> c) {
  made.push_back(base::cat("city ", seed > 1'700'000'000u ? "now" : std::to_string(seed), " ", difficulty.size(), " ",
                           w, "x", h, " ", gangs, c ? " clock" : ""));
  return gs::Session{};
}
std::uint32_t clock_ms() { return 0; }

TEST(SessionStart, EachLaunchGoesToItsMaker) {
  using M = gs::Makers;
  base::TableSwap<M, decltype(M::load)> a{&M::load, load};
  base::TableSwap<M, decltype(M::new_game)> b{&M::new_game, scenario};
  base::TableSwap<M, decltype(M::tutorial)> c{&M::tutorial, tutorial};
  base::TableSwap<M, decltype(M::new_city)> d{&M::new_city, city};
  made.clear();
  const formats::GameDir dir;
  auto q = gs::start(dir, gs::Quit{}, false, 0, std::nullopt);
  ASSERT_TRUE(q);
  EXPECT_FALSE(*q);
  EXPECT_TRUE(gs::start(dir, gs::Save{"a.011"}, false, 0, std::nullopt));
  EXPECT_EQ(gs::start(dir, gs::Scenario{"S", {}}, false, 0, std::nullopt).error(), "no such scenario");
  Leader l;
  l.first = "Al";
  EXPECT_TRUE(gs::start(dir, gs::Tutorial{"T.tut", l}, false, 0, std::nullopt));
  EXPECT_TRUE(gs::start(dir, gs::NewCity{{}, l}, true, 7, &clock_ms));
  EXPECT_TRUE(gs::start(dir, gs::NewCity{{}, l}, false, 0, std::nullopt));
  EXPECT_EQ(made, (std::vector<std::string>{"load a.011", "scenario S", "tutorial T.tut Al", "city 7 0 40x32 4 clock",
                                           "city now 0 40x32 4"}));
}

}  // namespace
