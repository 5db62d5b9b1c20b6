// The real executable, run as a new user would: its own temporary home and
// data folders, the headless window backend unless a test starts a display.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped.hpp"
#include "support/xvfb.hpp"
#include "synth/install.hpp"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // exit status, or -signal
  std::string out, err;
};

// Runs the program with exactly these variables, in `cwd`.
Ran run_exe(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& cwd) {
  std::string exe = std::string(TOLVANE_BINARY_DIR) + "/src/tolvane";
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> av{exe.data()}, ev;
    for (const std::string& a : args) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    for (const std::string& e : env) ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
    ::execve(exe.c_str(), av.data(), ev.data());
    ::_exit(127);
  }
  ::close(out[1]), ::close(err[1]);
  Ran r;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int open = 2;
  while (open > 0 && std::chrono::steady_clock::now() < until) {
    if (::poll(fds, 2, 200) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buf[4096];
      ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, std::size_t(n));
      }
    }
  }
  if (open > 0) ::kill(pid, SIGKILL);
  for (auto& f : fds)
    if (f.fd >= 0) ::close(f.fd);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -WTERMSIG(ws);
  return r;
}

// A new user's home: no configuration, no settings, no game.
struct NewUser {
  test_support::TempDir home;
  std::vector<std::string> env() const {
    return {"PATH=/usr/bin:/bin", "HOME=" + home.path().string(),
            "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
            "XDG_DATA_HOME=" + (home.path() / "data").string(), "TOLVANE_BACKEND=headless"};
  }
  std::vector<fs::path> reports() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(home.path() / "data" / "tolvane" / "crash-logs", ec))
      out.push_back(e.path());
    return out;
  }
};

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

// The synthetic installation with the settings its twins need.
struct WithGame : NewUser {
  test_support::TempDir game;
  WithGame() {
    auto made = synth::build(game.path());
    EXPECT_TRUE(made) << (made ? "" : made.error());
  }
  std::vector<std::string> env() const {
    auto e = NewUser::env();
    e.push_back("TOLVANE_GAME_DIR=" + game.path().string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    e.push_back("TOLVANE_WINDOW_TRACE=1");
    return e;
  }
};

// Start-up reaches the main menu's launch in its 640 by 480 window.
void expect_menu_reached(const Ran& r, const WithGame& g) {
  EXPECT_NE(r.err.find("[window] CreateWindowEx 640x480"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("not built yet: game::mainmenu::launch"), std::string::npos) << r.err;
  EXPECT_EQ(g.reports().size(), 1u);
}

TEST(Executable, FindsTheInstallationAndOpensTheMenuWindowHeadless) {
  WithGame g;
  Ran r = run_exe({}, g.env(), g.home.path());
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
  Ran r = run_exe({"--no-message-box"}, env, g.home.path());
  expect_menu_reached(r, g);
}

}  // namespace
