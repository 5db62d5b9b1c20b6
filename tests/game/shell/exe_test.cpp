// The real executable, run as a new user would: its own temporary home and
// data folders, the headless window backend unless a test starts a display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/exe_run.hpp"
#include "support/xvfb.hpp"

namespace {

using test_support::NewUser;
using test_support::Ran;
using test_support::run_exe;
using test_support::WithGame;
namespace fs = std::filesystem;

const char* const NO_GAME =
    "Choose the game's executable with --game-exe, set TOLVANE_GAME_EXE, or add game_exe = \"...\" to tolvane.toml. "
    "A folder may also be supplied with --game-dir, TOLVANE_GAME_DIR, or game_dir.\n";

TEST(Executable, AnswersTheVersionQueriesBeforeReadingAnything) {
  NewUser u;
  u.home.write("config/tolvane/registry/in-the-way", "");  // an unreadable settings store
  u.home.write("tolvane.toml", "\xff\xfe broken");
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--version"}, {"--save", "x", "--version", "--game-dir", "/nope"}, {"--mods-supported", "--version"}}) {
    Ran r = run_exe(args, u.env(), u.home.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Tolvane 0.2.6 (build unknown)\n");
    EXPECT_EQ(r.err, "");
  }
  Ran m = run_exe({"--mods-supported", "--new", "x"}, u.env(), u.home.path());
  EXPECT_EQ(m.status, 0);
  EXPECT_EQ(m.out, "mods-supported: yes\n");
}

TEST(Executable, WithoutAGameItSaysSoAndEndsWithStatusOne) {
  NewUser u;
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--mute"}}) {
    Ran r = run_exe(args, u.env(), u.home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, NO_GAME);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(u.reports().empty());
}

// Without a game: --help lists the options, and a command line it cannot
// carry out ends with one line naming what is wrong, before the game is
// looked for.
TEST(Executable, HelpAndWrongOptionsNeedNoGame) {
  NewUser u;
  Ran help = run_exe({"--help"}, u.env(), u.home.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_TRUE(help.out.starts_with("Usage: tolvane [OPTION]...\n")) << help.out;
  EXPECT_NE(help.out.find("\n  --new-city SEED "), std::string::npos) << help.out;
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  for (const Case& c : {Case{{"--no-such-option"}, "unknown option --no-such-option (the nearest is --no-intro; "
                                                    "--help lists them all)"},
                        Case{{"--new-city", "abc"}, "--new-city abc: expected a seed from 0 to 4294967295"},
                        Case{{"--play-weeks", "4"},
                             "--play-weeks needs a run without a window (--save-out FILE or --png FILE)"}}) {
    Ran r = run_exe(c.args, u.env(), u.home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("tolvane: ") + c.line + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(u.reports().empty());
}

// On a display the missing-game text is a box that fits the screen, no wider
// than the game's frame, with its whole area painted.
TEST(Executable, TheMissingGameBoxFitsTheScreen) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  constexpr std::int32_t SW = 1280, SH = 1024;
  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, SW, SH)) << "Xvfb did not start";
  NewUser u;
  std::string result = "no box on the screen";
  std::atomic<bool> done{false};
  std::thread shooter([&] {
    const std::string file = (u.home / "shot.xwd").string();
    const std::string cmd = *xwd + " -root -silent -display :" + std::to_string(x.display) + " -out " + file;
    for (int attempt = 0; attempt < 60 && !done; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (std::system(cmd.c_str()) != 0) continue;
      auto shot = test_support::read_xwd(file);
      if (!shot || shot->w != SW || shot->h != SH) continue;
      std::int32_t x0 = SW, y0 = SH, x1 = -1, y1 = -1;
      for (std::int32_t y = 0; y < SH; ++y)
        for (std::int32_t xx = 0; xx < SW; ++xx)
          if (shot->px[std::size_t(y) * SW + xx] != 0)
            x0 = std::min(x0, xx), y0 = std::min(y0, y), x1 = std::max(x1, xx), y1 = std::max(y1, y);
      if (x1 < 0) continue;
      // The box may still be drawing: wait for its button row.
      if (y1 - y0 < 40) continue;
      std::size_t unpainted = 0;
      for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t xx = x0; xx <= x1; ++xx) unpainted += shot->px[std::size_t(y) * SW + xx] == 0;
      result.clear();
      if (x0 == 0 || x1 == SW - 1) result = "the box is cut off at the screen's edge";
      else if (x1 - x0 + 1 > 640) result = "the box is " + std::to_string(x1 - x0 + 1) + " pixels wide";
      else if (unpainted != 0) result = std::to_string(unpainted) + " pixels of the box are not painted";
      break;
    }
    done = true;
  });
  Ran r = run_exe({}, test_support::on_display(u.env(), x.display), u.home.path(),
                  std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
  shooter.join();
  EXPECT_EQ(r.err, NO_GAME);
  EXPECT_EQ(result, "");
}

// Start-up reaches the main menu in its 640 by 480 window; the menu runs
// until the test ends the program.
const char* const MENU_SHOWN = "transition=menu";
void expect_menu_reached(const Ran& r, const WithGame& g) {
  EXPECT_NE(r.err.find("[window] CreateWindowEx 640x480"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(MENU_SHOWN), std::string::npos) << r.err;
  EXPECT_EQ(g.reports().size(), 0u);
}

TEST(Executable, FindsTheInstallationAndOpensTheMenuWindowHeadless) {
  WithGame g;
  Ran r = run_exe({}, g.env(), g.home.path(), MENU_SHOWN);
  expect_menu_reached(r, g);
}

// The organiser over a scenario draws its page into the picture: status 0,
// one file written, no crash report. (A stop at a step not built yet is
// checked in process: its one line and its status.)
TEST(Executable, TheOrganiserOfAScenarioDrawsItsPage) {
  WithGame g;
  const std::string scene = (g.game / "Scenarios/Scene1.dat").string();
  const fs::path out = g.home / "out";
  fs::create_directory(out);
  Ran r = run_exe({"--save", scene, "--png", (out / "a.png").string(), "--mute", "--organiser", "lieutenants"}, g.env(),
                  g.home.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
  EXPECT_TRUE(g.reports().empty());
  EXPECT_TRUE(fs::exists(out / "a.png"));
}

// A week of the scenario runs to its end and is saved, with no crash report.
TEST(Executable, AScenarioWeekEndsAndIsSaved) {
  WithGame g;
  const std::string scene = (g.game / "Scenarios/Scene1.dat").string();
  const fs::path saved = g.home / "a.sav";
  Ran r = run_exe({"--save", scene, "--weeks", "1", "--save-out", saved.string(), "--mute"}, g.env(), g.home.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("unexpected error"), std::string::npos) << r.err;
  EXPECT_TRUE(g.reports().empty());
  EXPECT_TRUE(fs::exists(saved));
}

// A configuration that cannot be read counts as absent and says nothing; an
// unknown fault name in it warns as on the command line.
TEST(Executable, AnUnreadableConfigurationCountsAsAbsent) {
  WithGame g;
  const fs::path toml = g.home / "tolvane.toml";
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"a folder", [&] { fs::create_directory(toml); }},
      {"binary junk", [&] { g.home.write("tolvane.toml", std::string("\x00\xff\xfe=\x80\n\x1b[", 8)); }},
      {"a file that fails to read", [&] { fs::create_symlink("/proc/self/mem", toml); }},
      {"a file without read permission", [&] {
         g.home.write("tolvane.toml", "fix_bugs = FOO\n");
         fs::permissions(toml, fs::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(toml);
    c.make();
    if (std::string_view(c.what) == "a file without read permission" && ::access(toml.c_str(), R_OK) == 0) continue;
    Ran r = run_exe({"--menu-png", (g.home / "m.png").string()}, g.env(), g.home.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(g.reports().empty());
  }
  // The faults are switched once a game is launched (here a new city, built
  // by the optimised program where there is one).
  fs::remove_all(toml);
  const std::vector<std::string> launch = {"--new-city", "7", "--save-out", (g.home / "city.sav").string()};
  g.home.write("tolvane.toml", "fix_bugs = [\"GA14\", \"foo\"]\n");
  Ran from_file = test_support::run_program(test_support::fast_program(), launch, g.env(), g.home.path());
  fs::remove(toml);
  auto with_option = launch;
  with_option.insert(with_option.end(), {"--fix-bug", "foo"});
  Ran from_args = test_support::run_program(test_support::fast_program(), with_option, g.env(), g.home.path());
  EXPECT_EQ(from_file.err.rfind("warning: no switch for bug FOO (have: GA1, ", 0), 0u) << from_file.err;
  EXPECT_EQ(from_file.err, from_args.err);
}

// On a display the menu opens its window with its sound; with --mute no
// sound output is opened at all (SDL's disk driver writes a file once one
// is).
TEST(Executable, OpensTheMenuWindowOnADisplayWithSoundUnlessMuted) {
  auto xvfb = test_support::find_program("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, 800, 600)) << "Xvfb did not start";
  WithGame g;
  const fs::path sink = g.home / "sound.raw";
  auto env = test_support::on_display(g.env(), x.display);
  env.insert(env.end(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + sink.string()});
  // The opening video and then the menu's music, for a second and a half.
  // A failure on a display would wait for its box to be closed.
  auto run = [&](std::vector<std::string> args) {
    std::optional<std::chrono::steady_clock::time_point> menu;
    args.push_back("--no-message-box");
    return run_exe(args, env, g.home.path(), std::function<bool(const Ran&)>([&](const Ran& r) {
                     if (!menu && r.err.find(MENU_SHOWN) != std::string::npos) menu = std::chrono::steady_clock::now();
                     return menu && std::chrono::steady_clock::now() - *menu > std::chrono::milliseconds(1500);
                   }));
  };
  Ran sound = run({});
  expect_menu_reached(sound, g);
  if (!fs::exists(sink)) GTEST_SKIP() << "SDL has no disk sound driver: " << sound.err;
  fs::remove(sink);
  Ran muted = run({"--mute"});
  expect_menu_reached(muted, g);
  EXPECT_FALSE(fs::exists(sink));
  for (const char* said : {"no sound", "music:", "disk i/o audio"})
    EXPECT_EQ(muted.err.find(said), std::string::npos) << muted.err;
}

}  // namespace
