#pragma once
// The real executable run as a new user would: exactly the given
// variables, its own temporary home and data folders, the headless window
// backend unless a test starts a display.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scoped.hpp"
#include "synth/install.hpp"

namespace test_support {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // exit status, or -signal
  std::string out, err;
};

// This build's program.
inline std::string program() { return std::string(TOLVANE_BINARY_DIR) + "/src/tolvane"; }

// The optimised build's program where the tests were configured with one,
// else this build's: for runs that only make a save for a test to look at.
inline std::string fast_program() {
#ifdef TOLVANE_FAST_BINARY_DIR
  const std::string dir = TOLVANE_FAST_BINARY_DIR;
  std::error_code ec;
  if (!dir.empty() && fs::exists(dir + "/src/tolvane", ec)) return dir + "/src/tolvane";
#endif
  return program();
}

// Runs `exe` with exactly these variables, in `cwd`; ends it early once
// `stop` holds for what it wrote so far (asked at least every 200 ms).
inline Ran run_program(std::string exe, const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const fs::path& cwd, const std::function<bool(const Ran&)>& stop = {}) {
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
  // A guard against a run that never ends, wide enough for a new city in
  // the sanitizer build on a loaded machine.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(180);
  int open = 2;
  bool stopped = false;
  while (open > 0 && std::chrono::steady_clock::now() < until) {
    if (stop && !stopped && stop(r)) {
      ::kill(pid, SIGTERM);
      stopped = true;
      // A program asked to stop that goes on (a system dialog may ignore
      // the signal) is ended half a minute later.
      until = std::min(until, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    }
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

// This build's program run so.
inline Ran run_exe(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& cwd,
                   const std::function<bool(const Ran&)>& stop) {
  return run_program(program(), args, env, cwd, stop);
}

// The same, ended once `stop_at` shows on its standard error.
inline Ran run_exe(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& cwd,
                   std::string_view stop_at = {}) {
  std::function<bool(const Ran&)> stop;
  if (!stop_at.empty()) stop = [stop_at](const Ran& r) { return r.err.find(stop_at) != std::string::npos; };
  return run_exe(args, env, cwd, stop);
}

// The variables with the SDL backend on X display `display` in place of
// the headless one.
inline std::vector<std::string> on_display(std::vector<std::string> env, int display) {
  std::erase(env, std::string("TOLVANE_BACKEND=headless"));
  env.insert(env.end(), {"TOLVANE_BACKEND=sdl", "SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(display)});
  return env;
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

}  // namespace test_support
