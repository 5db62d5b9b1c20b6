// Loading a slot, relaunching, restarting and the organiser rebuilt for a
// new world.
#include <gtest/gtest.h>

#include "base/text.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/launch.hpp"
#include "game/shell/mods_glue/glue.hpp"
#include "saves_fx.hpp"
#include "sim/week/access.hpp"

namespace {

namespace fs = std::filesystem;
namespace pg = game::organiser::pages;
using game::session::Session;
using pg::Way;

// Shorthand for the parts of a session that decide how it can be launched again, so that a table
// row stays short.
struct Launch {
  // Stands for the launch record: with() gives the session a leader when this is set, and the rows
  // named "no launch record" leave it out.
  bool leader = false;
  std::optional<std::string> file, title;
  bool tutorial = false;
};
Session with(const Launch& l) {
  Session s;
  if (l.leader) s.leader.emplace();
  s.launch.scenario_path = l.file;
  s.launch.scenario_name = l.title;
  // A tutorial is marked by the world's flag and the session's own path, not by the launch file,
  // which stays empty here.
  if (l.tutorial) {
    s.world.tutorial = 1;
    s.path = "Tutorials/Tutorial.sav";
  }
  return s;
}

// Without a leader a restart ends in a new city, whatever file is named. With one, a file alone
// means a saved game, a file with a title means a scenario, and a title alone is not enough.
TEST(Relaunch, RestartTable) {
  struct Case {
    const char* what;
    Launch l;
    Way way;
  };
  const std::vector<Case> cases = {
      {"no launch record, a loaded scenario", {false, "Scenarios\\A.sav", "A"}, Way::NewCity},
      {"no launch record, the tutorial", {false, {}, {}, true}, Way::NewCity},
      {"a saved game", {true, "Saved Games\\a.01", {}}, Way::Saved},
      {"neither file nor title", {true, {}, {}}, Way::NewCity},
      {"a title without a file", {true, {}, "A"}, Way::NewCity},
      {"a scenario", {true, "Scenarios\\A.sav", "A"}, Way::Scenario},
      {"the tutorial", {true, {}, {}, true}, Way::Tutorial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pg::restart_way(with(c.l)), c.way);
  }
}

// Unlike a restart, the fallback does not ask for a leader: the saved game in the first row has
// none and still gives Saved. Whether the slot's file exists matters for the tutorial, which
// starts again after an empty slot but gives way to a new city after a bad file.
TEST(Relaunch, LoadFallbackTable) {
  struct Case {
    const char* what;
    Launch l;
    bool exists;
    Way way;
  };
  const std::vector<Case> cases = {
      {"a saved game, no launch record", {false, "Saved Games\\a.01", {}}, true, Way::Saved},
      {"neither file nor title", {true, {}, {}}, false, Way::NewCity},
      {"a title without a file", {false, {}, "A"}, true, Way::NewCity},
      {"a scenario, the file there", {true, "Scenarios\\A.sav", "A"}, true, Way::Scenario},
      {"a scenario, an empty slot", {true, "Scenarios\\A.sav", "A"}, false, Way::Scenario},
      {"the tutorial, an empty slot", {true, {}, {}, true}, false, Way::Tutorial},
      {"the tutorial, a bad file", {true, {}, {}, true}, true, Way::NewCity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pg::fallback_way(with(c.l), c.exists), c.way);
  }
}

TEST(Relaunch, LaunchPathStaysInTheGameFolder) {
  test_support::TempDir d;
  const fs::path saved = d.write("game/Saved Games/name.01", "s");
  // This file lies beside the game folder, not in it. The path with two dots would reach it, yet
  // launch_path has to hand that text back with its slashes turned instead of the full path it
  // gives for name.01.
  d.write("x.01", "s");
  const formats::GameDir dir = formats::GameDir::from_root(d / "game");
  EXPECT_EQ(pg::launch_path(dir, "Saved Games\\name.01"), saved.string());
  EXPECT_EQ(pg::launch_path(dir, "Saved Games\\none.01"), "Saved Games/none.01");
  EXPECT_EQ(pg::launch_path(dir, "..\\x.01"), "../x.01");
  EXPECT_EQ(pg::launch_path(dir, (d / "x.01").string()), (d / "x.01").string());
  // Without a launch file neither relaunch has anything to load.
  EXPECT_EQ(pg::launch_saved(dir, Session{}).error(), "no launch file");
  EXPECT_EQ(pg::launch_scenario(dir, Session{}).error(), "no launch file");
}

using Loading = saves_fx::Saves;

TEST_F(Loading, ASavedSlotLoadsBackWithTheRunningLeader) {
  Session s = running();
  s.leader.emplace();
  s.leader->first = "Al";
  s.launch.leader.male_face = 17;
  s.world.crt_word = 777;
  // Slots count from 0 here and from 1 in the file's extension, so slot 2 is written as .03.
  auto path = pg::save_slot(s, 2, "Week 5", folders, game::session::save_out::posix());
  ASSERT_TRUE(path) << path.error();
  auto loaded = pg::load_slot(game, s, *path);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(loaded->world.game.city.width, s.world.game.city.width);
  EXPECT_EQ(loaded->leader, s.leader);
  EXPECT_EQ(loaded->launch.leader.male_face, 17u);
  EXPECT_EQ(loaded->world.crt_word, 777u);
  // A game loaded from a slot starts with no launch file, so the path has to be put in by hand
  // before the relaunch below can find anything.
  EXPECT_FALSE(loaded->launch.scenario_path);

  // A relaunch of the same file as a saved game.
  s.launch.scenario_path = path->string();
  auto again = pg::launch_saved(game, s);
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(again->leader, s.leader);
  EXPECT_EQ(pg::restart_way(s), Way::Saved);

  // A file with a proper slot name but foreign contents must come back as an error, not as a
  // half-filled session.
  cwd.write("Saved Games/Bad.04", "not a save");
  EXPECT_FALSE(pg::load_slot(game, s, cwd / "Saved Games" / "Bad.04"));
}

// A loaded game takes the running one's place; the main stream's saved
// state, the parked streams, the computer gangs' budget list and the mod
// glue go on with it.
TEST_F(Loading, TheReplacingGameGoesOnWithTheStreamTheBudgetsAndTheModGlue) {
  Session s = running();
  s.world.crt_word = 777;
  game::shell::mods_glue::Glue mods;
  s.mods = &mods;
  // These handles keep hold of the running game's own objects. After the take-over they show
  // whether the session still shares the same budgets and streams or merely equal copies.
  const sim::world::SharedBudgets budgets = s.world.order_budgets;
  budgets->add({15, 40, 32, 200, 160, 1500}, 13);
  const sim::world::SharedCrtStreams streams = s.world.crt_streams;
  streams->main = 4321;
  auto path = pg::save_slot(s, 2, "Week 5", folders, game::session::save_out::posix());
  ASSERT_TRUE(path) << path.error();
  auto loaded = pg::load_slot(game, s, *path);
  ASSERT_TRUE(loaded) << loaded.error();
  // Loading alone gives the new session its own budgets and streams and no mod glue. The running
  // game's are put in place later, by take_over.
  EXPECT_NE(loaded->world.order_budgets, budgets);
  EXPECT_NE(loaded->world.crt_streams, streams);
  EXPECT_EQ(loaded->mods, nullptr);
  // The loaded game is marked so that the two sources can be told apart: the week must come from
  // it, while crt_word must stay 777 and not become 1. The week is kept in a local because the
  // session is moved away in the call.
  const std::uint32_t week = loaded->world.week + 7;
  loaded->world.week = week;
  loaded->world.crt_word = 1;
  pg::take_over(s, std::move(*loaded));
  EXPECT_EQ(s.world.week, week);
  EXPECT_EQ(s.world.crt_word, 777u);
  EXPECT_EQ(s.world.order_budgets, budgets);
  EXPECT_EQ(s.world.order_budgets->find({15, 40, 32, 200, 160, 1500}), 13);
  EXPECT_EQ(s.world.crt_streams, streams);
  EXPECT_EQ(s.world.crt_streams->main, 4321u);
  EXPECT_EQ(s.mods, &mods);
}

TEST_F(Loading, TheTutorialStartsAgainFromItsFile) {
  auto leader = game::shell::setup::Leader::defaults();
  leader.first = "Ada";
  auto t = Session::start_tutorial(game, "Tutorial0.tut", leader);
  ASSERT_TRUE(t) << t.error();
  // Changed after the start, so a world read afresh from the tutorial file has to be given this
  // value by the relaunch.
  t->world.crt_word = 555;
  EXPECT_EQ(pg::restart_way(*t), Way::Tutorial);
  // Both ways lead to the tutorial file. The fallback gets false for the existing file, since with
  // true it would choose a new city, as its table shows.
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restart" : "an empty slot failed to load");
    auto again = restart ? pg::restart(game, *t) : pg::load_fallback(game, *t, false);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->world.tutorial, 1);
    EXPECT_EQ(again->path, t->path);
    EXPECT_EQ(again->leader, t->leader);
    EXPECT_EQ(again->launch.leader.first, "Ada");
    EXPECT_EQ(again->world.crt_word, 555u);
  }
}

TEST_F(Loading, NewWorldKeepsTheViewAndDropsTheSelections) {
  Session s = running();
  game::organiser::Organiser o = game::organiser::Organiser::make();
  o.page = game::organiser::Page::Graphs;
  o.pages.options.panel = pg::OptPanel::Load;
  o.open_box(game::organiser::confirm::Ask::of(game::organiser::confirm::Ask::Kind::Info), "Loaded", 300, 300, 0);
  o.pages.graph_cat = 3;
  // The graphs are filled once and then kept while this flag is set. It has to fall with the old
  // world, or the page would go on showing that world's figures, whereas the chosen category
  // stays.
  o.pages.graph_ready = true;
  o.overlay_bits = 5;
  o.people.ticks[2] = true;
  // A pending question belongs to the open box, and the two must survive together. The hovered
  // person and the status text below are dropped.
  o.asked_act = {3, 9};
  o.hover_person = 12;
  o.status = "Saved";
  bool recorded = false;
  // The callback leaves a mark when it runs, which proves that the organiser still holds this very
  // one after the rebuild.
  o.saves.folders = [&] {
    recorded = true;
    return pg::Folders{};
  };
  o.installed.res_zones = [] { return std::optional<std::array<std::int32_t, 3>>({{1, 2, 3}}); };
  pg::new_world(o, s);
  EXPECT_EQ(o.page, game::organiser::Page::Graphs);
  EXPECT_EQ(o.pages.options.panel, pg::OptPanel::Load);
  ASSERT_EQ(o.boxes.size(), 1u);
  EXPECT_EQ(o.pages.graph_cat, 3);
  EXPECT_FALSE(o.pages.graph_ready);
  EXPECT_EQ(o.overlay_bits, 5u);
  EXPECT_TRUE(o.people.ticks[2]);
  EXPECT_EQ(o.asked_act.kind, 3);
  EXPECT_FALSE(o.hover_person);
  EXPECT_TRUE(o.status.empty());
  EXPECT_TRUE(o.world_replaced);
  o.saves.folders();  // the save folders and the installation's reads carried over
  EXPECT_TRUE(recorded);
  EXPECT_EQ(o.installed.res_zones(), (std::array<std::int32_t, 3>{1, 2, 3}));
}

TEST_F(Loading, HeadquartersOnThePlan) {
  Session s = running();
  auto& g = sim::week::gang_data_mut(s.world, s.player());
  g.pos_2d0.x = 10;
  g.pos_2d0.y = 20;
  EXPECT_EQ(pg::hq(s), (std::pair{67, 131}));
  // A negative x is enough to mean that there is no headquarters: y keeps its 20, and the answer
  // is still empty.
  g.pos_2d0.x = -1;
  EXPECT_FALSE(pg::hq(s));
}

}  // namespace
