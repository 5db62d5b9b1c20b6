#pragma once
// Test helpers: finding a program on the PATH, and an Xvfb server of a
// test's own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

inline std::optional<std::string> find_program(const char* name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= p.size()) {
    std::size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::filesystem::path full = std::filesystem::path(p.substr(start, end - start)) / name;
    if (::access(full.c_str(), X_OK) == 0) return full.string();
    start = end + 1;
  }
  return std::nullopt;
}

// An Xvfb server of our own on a display number it picks itself.
struct Xvfb {
  pid_t pid = -1;
  int display = -1;

  bool start(const std::string& exe, int w, int h) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      int devnull = ::open("/dev/null", O_WRONLY);
      if (devnull >= 0) ::dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
      ::execl(exe.c_str(), exe.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
              "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid < 0) {
      ::close(fds[0]);
      return false;
    }
    std::string got;
    pollfd pfd{fds[0], POLLIN, 0};
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
      if (::poll(&pfd, 1, 200) <= 0) continue;
      char buf[32];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, std::size_t(n));
    }
    ::close(fds[0]);
    if (got.find('\n') == std::string::npos) return false;
    display = std::atoi(got.c_str());
    return true;
  }
  ~Xvfb() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

}  // namespace test_support
