// The real executable, run as a new user would: its own temporary home and
// data folders, the headless window backend unless a test starts a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/xvfb.hpp"

namespace {

using test_support::NewUser;
using test_support::Ran;
using test_support::run_exe;
using test_support::WithGame;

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
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--frobnicate"}, {"--help"}}) {
    Ran r = run_exe(args, u.env(), u.home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, NO_GAME);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(u.reports().empty());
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

TEST(Executable, OpensTheMenuWindowOnADisplay) {
  auto xvfb = test_support::find_program("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, 800, 600)) << "Xvfb did not start";
  WithGame g;
  auto env = g.env();
  env.erase(std::find(env.begin(), env.end(), "TOLVANE_BACKEND=headless"));
  env.push_back("TOLVANE_BACKEND=sdl");
  env.push_back("SDL_VIDEODRIVER=x11");
  env.push_back("DISPLAY=:" + std::to_string(x.display));
  // A failure on a display would wait for its box to be closed.
  Ran r = run_exe({"--no-message-box"}, env, g.home.path(), MENU_SHOWN);
  expect_menu_reached(r, g);
}

}  // namespace
