// The real program's crash report with a mods profile: the running game is
// sent a crash signal from outside once its mods have had their first
// event, and the report it writes names the profile.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/modded.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Modded;
using test_support::Ran;

// Runs the program; once `signal_at` shows on its standard error, sends it
// `sig` and reads on until it ends (at most 60 seconds in all).
Ran signalled(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& cwd,
              std::string_view signal_at, int sig) {
  std::string exe = std::string(TOLVANE_BINARY_DIR) + "/src/tolvane";
  int err[2];
  if (::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(err[1], 2);
    ::close(err[0]), ::close(err[1]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    std::vector<char*> av{exe.data()}, ev;
    for (const std::string& a : args) av.push_back(const_cast<char*>(a.c_str()));
    av.push_back(nullptr);
    for (const std::string& e : env) ev.push_back(const_cast<char*>(e.c_str()));
    ev.push_back(nullptr);
    ::execve(exe.c_str(), av.data(), ev.data());
    ::_exit(127);
  }
  ::close(err[1]);
  Ran r;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool sent = false, open = true;
  while (open && std::chrono::steady_clock::now() < until) {
    if (!sent && r.err.find(signal_at) != std::string::npos) sent = ::kill(pid, sig) == 0;
    pollfd fd{err[0], POLLIN, 0};
    if (::poll(&fd, 1, 200) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(err[0], buf, sizeof buf);
    if (n <= 0) open = false;
    else r.err.append(buf, std::size_t(n));
  }
  if (open) ::kill(pid, SIGKILL);
  ::close(err[0]);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -WTERMSIG(ws);
  return r;
}

// A crash in the game with every panel on: the report carries the profile's
// name when it is a plain name, and no profile line otherwise.
TEST(ModRuns, ACrashReportNamesTheProfile) {
  struct Case {
    const char* profile;
    const char* line;  // the report's profile line, empty for none
  };
  const Case cases[] = {{"all", "Mods profile: all\n"}, {"two words", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    Modded m;
    m.profile(c.profile, test_support::ALL);
    std::vector<std::string> env = m.env(c.profile);
    env.push_back("TOL_VANE_MODS_DEBUG=1");
    const Ran r = signalled({"--save", m.city().string(), "--mute", "--no-video", "--no-intro", "--no-message-box"},
                            env, m.home.path(), "mods: bottomhud got the", SIGSEGV);
    EXPECT_EQ(r.status, -SIGSEGV) << r.err;
    EXPECT_NE(r.err.find("Tolvane encountered an unexpected error. A diagnostic log was saved to:\n"),
              std::string::npos)
        << r.err;
    const std::vector<fs::path> reports = m.reports();
    ASSERT_EQ(reports.size(), 1u) << r.err;
    std::ifstream f(reports[0], std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(f), {}};
    EXPECT_EQ(text.rfind("Tolvane panic report\nBuild: unknown\nLocation: location unavailable\n", 0), 0u) << text;
    EXPECT_EQ(text.find("Mods profile: ") != std::string::npos, *c.line != '\0') << text;
    if (*c.line) {
      EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
  }
}

}  // namespace
