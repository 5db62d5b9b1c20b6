// The program's assembly (src/app) in the test process: start-up's routes,
// the launch and what it hands to the game's loop, with the menu and the
// loop replaced by a recording double and the sessions made for real from
// the synthetic installation and copies of a saved game. The file
// sorts after the domains' folders, so these tests run after theirs: start-up
// fills process-wide holders (the organiser's art, the inks) that some of
// their death tests expect empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/launcher.hpp"
#include "app/options.hpp"
#include "app/start_up.hpp"
#include "game/menu/hof.hpp"
#include "game/session/start.hpp"
#include "game/shell/edition.hpp"
#include "game/ui/uiscale.hpp"
#include "platform/headless/system.hpp"
#include "platform/win32/window.hpp"
#include "sim/gangs/gang_merger.hpp"
#include "support/keep_fixes.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/saved_games.hpp"

namespace {

using app::Launcher;
using app::LauncherSwap;
namespace mm = game::menu;

// What the double saw, and what it answers.
struct Record {
  std::vector<std::string> calls;
  std::vector<std::vector<std::string>> launch_args;
  // Pointers are kept so that a test can compare identity: the same glue, not merely an equal one.
  std::vector<const game::shell::mods_glue::Glue*> launch_mods;
  std::vector<game::loop::main_loop::Start> started;
  // Holds the answer of the latest launch only, since each launch overwrites it.
  bool window_at_launch = false;
  // With 1 the first launch chooses a game and the second quits; with 0 the first one quits.
  int menu_quits_after = 1;  // launches before the player quits
  bool start_fails = false;
  std::vector<std::vector<std::string>> restarts;  // handed back by the loop, in turn
  std::vector<const sim::world::CrtStreams*> menu_streams;  // the streams each menu drew from
};
// The doubles are plain functions with no fixture to hand, so they reach the running test's record
// through this pointer. It must be set before any of them is called.
Record* rec = nullptr;

// Stands in for the menu: it notes what it was given, then either quits with an empty result or
// chooses the saved game "x" on the 640 screen.
std::optional<mm::MenuResult> fake_launch(const formats::GameDir&, const game::gfx::Art&, game::shell::Args args,
                                          platform::win32::Window* w, sim::world::CrtStreams& streams,
                                          game::shell::mods_glue::Glue* mods) {
  rec->calls.push_back("launch");
  rec->menu_streams.push_back(&streams);
  rec->launch_args.emplace_back(args.begin(), args.end());
  rec->launch_mods.push_back(mods);
  rec->window_at_launch = w != nullptr;
  // The old value is compared and then lowered, so each launch uses up one of the allowed games.
  if (rec->menu_quits_after-- <= 0) return std::nullopt;
  return mm::MenuResult{mm::Save{"x"}, "640", 2, 0};
}
// Stands in for the making of a session after the menu. The record tells "seed=none" from a given
// seed and adds " clock" when one was passed; the error text is what start-up later prints after
// "menu: ".
std::expected<std::optional<game::session::Session>, std::string> fake_start(const formats::GameDir&,
                                                                               const mm::Launch&, bool seed_given,
                                                                               std::uint32_t seed,
                                                                               std::optional<game::session::Clock> c,
                                                                               const sim::world::SharedCrtStreams& streams) {
  rec->calls.push_back(base::cat("start seed=", seed_given ? base::cat(seed) : "none", c ? " clock" : ""));
  if (rec->start_fails) return std::unexpected(std::string("no such game"));
  game::session::Session s;
  // The streams go into the session as they came, which lets a test compare them with those the
  // menus drew from.
  s.world.crt_streams = streams;
  return std::optional(std::move(s));
}
// The session a maker made, as the records show it: a saved game's file
// name, or a new city's seed, size, gangs, money and leader.
std::string made(const game::session::Session& s) {
  // A path that ends in Scene1.dat marks a new city. A session from fake_start has no path, so its
  // name comes out empty and fake_open records a bare "organiser".
  if (s.path.filename() != "Scene1.dat") return s.path.filename().string();
  const auto& city = s.world.game.city;
  return base::cat("new city ", s.world.city_seed, " ", city.width, "x", city.height, " gangs=", s.world.gang_count(),
                   " money=", s.launch.setup.money, " ", s.launch.leader.first);
}
void fake_open(game::session::Session& s) {
  const std::string m = made(s);
  rec->calls.push_back(m.empty() ? "organiser" : "organiser " + m);
}
std::expected<void, std::string> fake_save_out(game::shell::Args, game::session::Session& s, std::string_view target) {
  rec->calls.push_back(base::cat("save out ", made(s), " to ", target));
  // This one target plays the path that cannot be written; any other succeeds without a file being
  // made.
  if (target == "/nowhere/o.sav") return std::unexpected(std::string("/nowhere/o.sav: No such file or directory"));
  return {};
}
// Stands in for the game's loop. It keeps the start it was given, then hands back the next queued
// command line, or nothing when the queue is empty, which ends the program.
game::loop::main_loop::Ended fake_play(game::loop::main_loop::Start s) {
  rec->calls.push_back("play");
  rec->started.push_back(std::move(s));
  if (rec->restarts.empty()) return {};
  // A copy, because the erase on the next line destroys the element it came from.
  auto next = rec->restarts.front();
  rec->restarts.erase(rec->restarts.begin());
  return {0, next};
}

// Sets up a private home, the synthetic installation and the doubles for each test. Members are
// built in the order of declaration: home must come before config, data and cwd, whose
// initialisers read its path.
class StartUp : public test_support::InstallSuite<StartUp> {
 protected:
  test_support::KeepFixes fixes;
  Record r;
  test_support::TempDir home;
  test_support::ScopedEnv config{"XDG_CONFIG_HOME", (home.path() / "config").string()};
  test_support::ScopedEnv data{"XDG_DATA_HOME", (home.path() / "data").string()};
  test_support::ScopedEnv game_dir{"TOLVANE_GAME_DIR", dir_->path().string()};
  test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
  test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
  test_support::ScopedEnv trace{"TOLVANE_WINDOW_TRACE", std::string("1")};
  test_support::ScopedCwd cwd{home.path()};
  // Only these five steps are replaced. The sessions of the direct route are still made from real
  // files, which is why their names show up in the organiser's record.
  LauncherSwap<decltype(Launcher::launch)> s1{&Launcher::launch, fake_launch};
  LauncherSwap<decltype(Launcher::start)> s2{&Launcher::start, fake_start};
  LauncherSwap<decltype(Launcher::open_organiser)> s6{&Launcher::open_organiser, fake_open};
  LauncherSwap<decltype(Launcher::play)> s8{&Launcher::play, fake_play};
  LauncherSwap<decltype(Launcher::save_out)> s9{&Launcher::save_out, fake_save_out};
  std::string err;

  void SetUp() override {
    // Tests clear the record with r = {}, which assigns in place, so this pointer stays valid
    // through the whole test.
    rec = &r;
    // The player's saves: copies of one saved game under the names the
    // routes load, and a file that is no saved game.
    auto added = synth::add_saved_games(home.path());
    ASSERT_TRUE(added) << added.error();
    const auto saves = home.path() / "Saved Games";
    // The source file stays beside its copies: Week 25.011 is the game the tests expect when no
    // --save names one.
    for (const char* name : {"a", "x", "Week 3"}) std::filesystem::copy_file(saves / "Week 25.011", saves / name);
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // run reads it.
    std::ofstream(saves / "broken") << "not a saved game";
    platform::win32::use_system(std::make_unique<platform::headless::System>());
  }
  void TearDown() override {
    platform::win32::use_system(nullptr);
    rec = nullptr;
  }
  // Runs the program with its name put in front of the options and returns its status. The error
  // output replaces that of the run before, so err and said() speak of the latest run only.
  int run(std::vector<std::string> extra) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    testing::internal::CaptureStderr();
    int status = app::run(args);
    err = testing::internal::GetCapturedStderr();
    return status;
  }
  bool said(std::string_view text) const { return err.find(text) != std::string::npos; }
};

TEST_F(StartUp, DirectRoutes) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> calls;
    bool headless;
  } cases[] = {
      {{"--save", "Week 3"}, {"organiser Week 3", "play"}, false},
      {{"--png", "out.png"}, {"organiser Week 25.011", "play"}, true},
      {{"--save", "a", "--new", "SCENARIO 0"}, {"organiser Scenario0.tut", "play"}, false},
      {{"--png", "o.png", "--new-city", "77"}, {"organiser new city 77 40x32 gangs=4 money=6000 Earl", "play"}, true},
      {{"--new-city", "8"}, {"organiser new city 8 40x32 gangs=4 money=6000 Earl", "play"}, false},  // in the window
      {{"--save", "a", "--new-city", "7", "--city-size", "80X64", "--gangs", "8"},
       {"organiser new city 7 80x64 gangs=8 money=6000 Earl", "play"},
       false},
  };
  // The calls are compared as a whole list, so the absence of "launch" proves that the menu was
  // passed over. The cases also show that --new and --new-city win over --save, that --png makes
  // the run headless, and that 80X64 may have a capital X.
  for (const Case& c : cases) {
    r = {};
    EXPECT_EQ(run(c.args), 0) << err;
    EXPECT_EQ(r.calls, c.calls) << c.args[0];
    EXPECT_TRUE(said("transition=direct->game")) << err;
    // An assertion that stops the test here, since the lines below index the first start.
    ASSERT_EQ(r.started.size(), 1u);
    EXPECT_EQ(r.started[0].headless, c.headless) << c.args[0];
    EXPECT_EQ(r.started[0].frame_w, 800);  // no screen choice on the direct route
    EXPECT_EQ(r.started[0].frame_h, 600);
    EXPECT_FALSE(r.started[0].small_portraits);
  }
}

// A bad seed, size or gang count ends start-up before anything is read,
// with one line that names the option and what it takes.
TEST_F(StartUp, NewCityOptionsRefuseBadValues) {
  const std::string seed = ": expected a seed from 0 to 4294967295\n";
  const std::string size = ": expected 40x32 or 80x64\n";
  const std::string gangs = ": expected a number of gangs from 2 to 8\n";
  // Several values lie just outside a range: 4294967296 is one above the largest seed, and 1 and 9
  // gangs stand on either side of 2 to 8. A size is refused without --new-city too, and an empty
  // value is shown in quotes.
  struct Case {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--new-city", "abc"}, "--new-city abc" + seed},
      {{"--new-city", "-5"}, "--new-city -5" + seed},
      {{"--new-city", "0x10"}, "--new-city 0x10" + seed},
      {{"--new-city", ""}, "--new-city \"\"" + seed},
      {{"--new-city", "4294967296"}, "--new-city 4294967296" + seed},
      {{"--new-city"}, "--new-city needs a value (SEED)\n"},
      {{"--new-city", "1", "--city-size", "39x32"}, "--city-size 39x32" + size},
      {{"--new-city", "1", "--city-size", "80x65"}, "--city-size 80x65" + size},
      {{"--new-city", "0", "--city-size", "60x48"}, "--city-size 60x48" + size},  // between the two sizes
      {{"--new-city", "1", "--city-size", "80x32"}, "--city-size 80x32" + size},
      {{"--new-city", "1", "--city-size", "60"}, "--city-size 60" + size},
      {{"--new-city", "1", "--city-size", "60 x48"}, "--city-size 60 x48" + size},
      {{"--city-size", "40x32x2"}, "--city-size 40x32x2" + size},
      {{"--new-city", "1", "--gangs", "1"}, "--gangs 1" + gangs},
      {{"--new-city", "1", "--gangs", "9"}, "--gangs 9" + gangs},
      {{"--new-city", "1", "--gangs"}, "--gangs needs a value (N)\n"},
  };
  for (const Case& c : cases) {
    r = {};
    EXPECT_EQ(run(c.args), 1) << c.line;
    // The whole error output is compared, so a second message or a window trace line would fail
    // the case.
    EXPECT_EQ(err, "tolvane: " + c.line);
    EXPECT_TRUE(r.calls.empty()) << c.line;
  }
}

// Save mode branches off once the session exists: no organiser, no window,
// no loop.
TEST_F(StartUp, SaveModeWritesTheSessionAndEnds) {
  // --png is given as well, yet the save is written and the loop never starts.
  EXPECT_EQ(run({"--save", "a", "--png", "p.png", "--save-out", "o.sav", "--merger-answer", "yes"}), 0) << err;
  EXPECT_EQ(r.calls, (std::vector<std::string>{"save out a to o.sav"}));
  EXPECT_EQ(game::shell::edition::rules().merger_answer, sim::gangs::gang_merger::ANSWER_YES);
  EXPECT_FALSE(said("CreateWindowEx"));

  r = {};
  // With no --save the session comes from Week 25.011, and the writer's error becomes both the
  // message and status 1.
  EXPECT_EQ(run({"--save-out", "/nowhere/o.sav"}), 1);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"save out Week 25.011 to /nowhere/o.sav"}));
  EXPECT_TRUE(said("/nowhere/o.sav: No such file or directory\n")) << err;

  r = {};
  // The session cannot be made here, so save_out is not reached and the record stays empty.
  EXPECT_EQ(run({"--save", "broken", "--save-out", "o.sav"}), 1);  // nothing to write
  EXPECT_TRUE(r.calls.empty());

  r = {};
  EXPECT_EQ(run({"--save", "a", "--save-out", "o.sav", "--res", "800"}), 0);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"save out a to o.sav"}));
}

TEST_F(StartUp, MenuRouteAndItsFailures) {
  r.menu_quits_after = 0;
  EXPECT_EQ(run({"--no-intro"}), 0);
  EXPECT_EQ(r.calls, std::vector<std::string>{"launch"});
  EXPECT_TRUE(r.window_at_launch);  // the early window
  EXPECT_TRUE(said("CreateWindowEx 640x480"));

  r = {};
  // The plus sign is accepted and the seed arrives as 12.
  EXPECT_EQ(run({"--seed", "+12"}), 0);
  EXPECT_EQ(r.calls, (std::vector<std::string>{"launch", "start seed=12 clock", "organiser", "play"}));
  EXPECT_TRUE(said("transition=menu->game"));
  ASSERT_EQ(r.started.size(), 1u);
  EXPECT_EQ(r.started[0].frame_w, 640);  // the menu's screen choice
  EXPECT_TRUE(r.started[0].small_portraits);

  r = {};
  // The failure returns to the menu: the first launch lowers the counter from 1 to 0, the start
  // fails, and the second launch quits, which gives status 0.
  r.start_fails = true;
  EXPECT_EQ(run({}), 0);  // back to the menu, where the player quits
  EXPECT_EQ(r.calls, (std::vector<std::string>{"launch", "start seed=none clock", "launch"}));
  EXPECT_TRUE(said("menu: no such game\nbox: The game could not be started.\n")) << err;

  r = {};
  r.start_fails = true;
  // The same failure under --menu gives no second launch, as a script has nobody to choose again;
  // the launch also gets no window.
  EXPECT_EQ(run({"--menu", "load", "x"}), 1);  // a menu script ends with the failure
  EXPECT_EQ(r.calls, (std::vector<std::string>{"launch", "start seed=none clock"}));
  EXPECT_FALSE(r.window_at_launch);
}

TEST_F(StartUp, FailuresEndWithStatusOne) {
  EXPECT_EQ(run({"--save", "broken"}), 1);
  // Only the end of the output is compared, because other lines may come before the message.
  EXPECT_TRUE(err.ends_with("Saved Games/broken: the saved game is damaged or cut short (invalid data: pack tree: "
                           "expected node (00 or 02 'L') at 0x0)\n"))
      << err;

  // A command line the program cannot carry out ends every route before
  // anything is read, launched or shown, with one line.
  struct Wrong {
    std::vector<std::string> args;
    const char* line;
  };
  for (const Wrong& w : {Wrong{{"--save", "a", "--merger-answer", "maybe"}, "--merger-answer maybe: expected yes or no"},
                         Wrong{{"--menu", "load", "x", "--merger-answer", "maybe"},
                               "--merger-answer maybe: expected yes or no"},
                         Wrong{{"--frobnicate"}, "unknown option --frobnicate (the nearest is --roof-at; --help lists them all)"},
                         Wrong{{"--save", "a", "--merger-answer"}, "--merger-answer needs a value (yes|no)"},
                         Wrong{{"--play-weeks", "4"},
                               "--play-weeks needs a run without a window (--save-out FILE or --png FILE)"}}) {
    // The record and its counter start afresh for each case, so an empty list of calls speaks for
    // this run alone.
    r = {};
    EXPECT_EQ(run(w.args), 1);
    EXPECT_EQ(err, std::string("tolvane: ") + w.line + "\n");
    EXPECT_TRUE(r.calls.empty());
  }

  for (auto [v, want] : {std::pair("yes", 1), std::pair("no", 0)}) {
    EXPECT_EQ(run({"--save", "a", "--merger-answer", v}), 0);
    EXPECT_EQ(game::shell::edition::rules().merger_answer, want);
  }
  // This follows a run that answered "no", so it shows that a run without the option goes back to
  // asking and does not keep the earlier answer.
  EXPECT_EQ(run({"--save", "a"}), 0);
  EXPECT_EQ(game::shell::edition::rules().merger_answer, sim::gangs::gang_merger::ANSWER_ASK);

  // Unsets the variable that the fixture had set, for the rest of this test. The saved game
  // exists, but without a game directory the run ends with a hint on how to choose one.
  test_support::ScopedEnv none("TOLVANE_GAME_DIR", std::nullopt);
  EXPECT_EQ(run({"--save", "a"}), 1);
  EXPECT_TRUE(said("Choose the game's executable with --game-exe")) << err;
}

TEST_F(StartUp, VersionQueriesComeFirst) {
  // With no game directory in the environment, and /nowhere on the command line, an answer shows
  // that the installation was not needed.
  test_support::ScopedEnv none("TOLVANE_GAME_DIR", std::nullopt);
  testing::internal::CaptureStdout();
  // --version wins although --mods-supported stands before it.
  EXPECT_EQ(run({"--game-dir", "/nowhere", "--mods-supported", "--version"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Tolvane 0.2.6 (build unknown)\n");
  testing::internal::CaptureStdout();
  // --save lacks its value here, which would otherwise end the run with an error; the query is
  // answered first.
  EXPECT_EQ(run({"--mods-supported", "--save"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "mods-supported: yes\n");
  EXPECT_TRUE(r.calls.empty());
  // --help before everything, a bad option beside it too.
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"--game-dir", "/nowhere", "--no-such", "--help"}), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), app::options::help_text());
  EXPECT_TRUE(r.calls.empty());
}

TEST_F(StartUp, AGameEndRestartsOnTheSameWindow) {
  // One command line is queued, so the first play asks for a restart and the second finds the
  // queue empty and ends the program.
  r.restarts = {{"tolvane", "--game-over", "3"}};
  // Both launches must choose a game: the counter goes from 2 to 1 to 0, and a third launch would
  // quit.
  r.menu_quits_after = 2;
  EXPECT_EQ(run({}), 0);
  ASSERT_EQ(r.launch_args.size(), 2u);
  // The command line from the loop replaces the first one entirely, the program's name included.
  EXPECT_EQ(r.launch_args[1], (std::vector<std::string>{"tolvane", "--game-over", "3"}));
  ASSERT_EQ(r.started.size(), 2u);
  EXPECT_EQ(r.started[0].window, r.started[1].window);
  // Both games run on the process's one budget list and C run-time
  // streams, which both menus drew from too.
  const auto& budgets = r.started[0].session.world.order_budgets;
  // Checked for null first, since two empty pointers would be equal and the comparison below would
  // prove nothing.
  ASSERT_TRUE(budgets);
  EXPECT_EQ(r.started[1].session.world.order_budgets, budgets);
  const auto& streams = r.started[0].session.world.crt_streams;
  ASSERT_TRUE(streams);
  EXPECT_EQ(r.started[1].session.world.crt_streams, streams);
  ASSERT_EQ(r.menu_streams.size(), 2u);
  EXPECT_EQ(r.menu_streams[0], streams.get());
  EXPECT_EQ(r.menu_streams[1], streams.get());
  // And on its one mod glue, with the mod layer in it: the menu, the loop
  // and the saves of each game get the same.
  const game::shell::mods_glue::Glue* mods = r.started[0].mods;
  ASSERT_TRUE(mods && mods->layer);
  EXPECT_EQ(r.launch_mods, (std::vector<const game::shell::mods_glue::Glue*>{mods, mods}));
  for (const auto& s : r.started) {
    EXPECT_EQ(s.mods, mods);
    EXPECT_EQ(s.session.mods, mods);
  }
}

TEST_F(StartUp, SoundUnlessMuted) {
  EXPECT_EQ(run({"--save", "a"}), 0);
  // The record is not cleared between the two runs, so back() picks the start of the latest one.
  EXPECT_TRUE(r.started.back().audio.has_value());
  EXPECT_EQ(run({"--save", "a", "--mute"}), 0);
  EXPECT_FALSE(r.started.back().audio.has_value());
}

// A game chosen in the menu switches the hall of fame's recording on, for a
// quit too, and starts through the session's makers.
TEST_F(StartUp, AChosenGameStartsTheHallOfFame) {
  const auto dir = formats::GameDir::from_root(dir_->path());
  const auto streams = std::make_shared<sim::world::CrtStreams>();
  // The result has two layers: the outer one says that nothing failed, the inner one is empty
  // because a quit has no session. This call does not pass through run() or the doubles.
  auto quit = app::start_chosen(dir, game::session::Quit{}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(quit);
  EXPECT_FALSE(*quit);
  EXPECT_TRUE(game::menu::hof::recording());
  auto x = app::start_chosen(dir, game::session::Save{"x"}, false, 0, std::nullopt, streams);
  ASSERT_TRUE(x) << x.error();
  ASSERT_TRUE(*x);
  EXPECT_EQ(made(**x), "x");
  EXPECT_EQ((*x)->world.crt_streams, streams);
}

TEST(FramePlan, ScreenViewSizeAndInterfaceScale) {
  // The directory is declared before the change into it, and starts without a tolvane.toml, so the
  // first plans see no settings file.
  test_support::TempDir cwd;
  test_support::ScopedCwd in(cwd.path());
  // Defaults stand for a run without a menu choice and with a zoom of 4; a case names only what it
  // changes.
  auto plan = [](std::vector<std::string> extra, std::optional<std::string_view> menu = std::nullopt,
                 std::pair<bool, std::int32_t> zoom = {true, 4}) {
    std::vector<std::string> args = {"tolvane"};
    args.insert(args.end(), extra.begin(), extra.end());
    return app::plan_frame(args, menu, zoom);
  };
  auto p = plan({});
  EXPECT_EQ(std::tuple(p.frame_w, p.frame_h, p.k, p.street_zoom, p.small_portraits),
            std::tuple(800, 600, 1, 4u, false));
  EXPECT_TRUE(p.notes.empty());
  // --res decides over the menu's 1024; the next plan shows that choice taking effect once the
  // option is gone.
  p = plan({"--res", "640"}, "1024");
  EXPECT_EQ(std::tuple(p.frame_w, p.frame_h, p.small_portraits), std::tuple(640, 480, true));
  p = plan({}, "1024");
  EXPECT_EQ(std::tuple(p.frame_w, p.frame_h), std::tuple(1024, 768));
  // A size that is not on offer falls back to 800x600 and leaves one note.
  p = plan({"--res", "641x480"});
  EXPECT_EQ(p.frame_w, 800);
  EXPECT_EQ(p.notes.size(), 1u);

  // Halving gives 960x540, and 540 is below the 600 lines that the interface needs, so the scale
  // drops to 1 and the zoom stays 4.
  p = plan({"--view-size", "1920x1080", "--ui-scale", "2"});
  EXPECT_EQ(std::tuple(p.frame_w, p.frame_h, p.ui_w, p.ui_h, p.k, p.street_zoom),
            std::tuple(1920, 1080, 1920, 1080, 1, 4u));
  EXPECT_EQ(p.notes, std::vector<std::string>{
                         "UI scale 2x needs a logical frame of at least 800x600; 1920x1080 gives 960x540, using 1x"});
  // From here on each plan finds this file in the working directory; the text after # is not part
  // of the value.
  cwd.write("tolvane.toml", "ui_scale = 2x  # big screens\n");
  // 1200 / 2 is exactly 600, so the scale of 2 holds. The street zoom of 9 becomes 4, which is 9 /
  // 2 rounded down.
  p = plan({"--view-size", "1920x1200"}, std::nullopt, {true, 9});
  EXPECT_EQ(std::tuple(p.ui_w, p.ui_h, p.k, p.street_zoom), std::tuple(960, 600, 2, 4u));
  EXPECT_EQ(p.notes, std::vector<std::string>{"UI scale 2x: frame 1920x1200, UI layer 960x600"});
  // The first --view-size decides even though it is refused; the good second one is not tried, and
  // the frame falls back to 800x600.
  p = plan({"--view-size", "1024x768", "--view-size", "2000x2000"});
  EXPECT_EQ(std::tuple(p.frame_w, p.frame_h), std::tuple(800, 600));
  EXPECT_EQ(p.notes,
            std::vector<std::string>{"--view-size 1024x768: expected WxH larger than 1024x768 (e.g. 1920x1080)"});

  // The zoom is held between 1 and 12: 20 gives 12 and 0 gives 1. The file still asks for 2x, yet
  // the result is 12, so no halving takes place at 800x600.
  p = plan({}, std::nullopt, {true, 20});
  EXPECT_EQ(p.street_zoom, 12u);
  EXPECT_EQ(p.street_zoom_f9, 12);
  p = plan({}, std::nullopt, {true, 0});
  EXPECT_EQ(p.street_zoom, 1u);
  // At the lower end the second value is empty instead of being raised to 1.
  EXPECT_EQ(p.street_zoom_f9, std::nullopt);
}

}  // namespace
