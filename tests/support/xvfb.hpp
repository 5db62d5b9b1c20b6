#pragma once
// Test helpers: finding a program on the PATH, an Xvfb server of a test's
// own, and its screenshots.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <vector>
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

// A screenshot in the X window dump format: 32-bit pixels as 0x00RRGGBB.
struct Shot {
  std::int32_t w = 0, h = 0;
  std::vector<std::uint32_t> px;
};

inline std::optional<Shot> read_xwd(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), {});
  auto be32 = [&](std::size_t at) -> std::uint32_t {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
  };
  if (b.size() < 100) return std::nullopt;
  std::uint32_t header = be32(0), format = be32(8), width = be32(16), height = be32(20), order = be32(28),
                bpp = be32(44), line = be32(48), visual = be32(52), red = be32(56), green = be32(60),
                blue = be32(64), ncolors = be32(76);
  if (format != 2 || width == 0 || red != 0xFF0000 || green != 0xFF00 || blue != 0xFF) return std::nullopt;
  std::uint32_t size = bpp / 8;
  if ((bpp != 24 && bpp != 32) || line < width * size) return std::nullopt;
  std::size_t data = std::size_t(header) + std::size_t(ncolors) * 12;
  if (b.size() < data + std::size_t(line) * height) return std::nullopt;
  // A direct-colour visual maps each channel through the colour map.
  std::vector<std::uint32_t> ramp[3];
  if (visual == 5) {
    for (auto& r : ramp) r.resize(256);
    for (std::uint32_t i = 0; i < ncolors && i < 256; ++i) {
      std::size_t at = header + std::size_t(i) * 12;
      ramp[0][i] = b[at + 4], ramp[1][i] = b[at + 6], ramp[2][i] = b[at + 8];
    }
  }
  Shot s{std::int32_t(width), std::int32_t(height), {}};
  s.px.reserve(std::size_t(width) * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = &b[data + std::size_t(y) * line + x * size];
      std::uint32_t v = 0;
      for (std::uint32_t k = 0; k < size; ++k) v |= std::uint32_t(order == 0 ? p[k] : p[size - 1 - k]) << (8 * k);
      v &= 0xFFFFFF;
      if (visual == 5) v = ramp[0][v >> 16] << 16 | ramp[1][(v >> 8) & 255] << 8 | ramp[2][v & 255];
      s.px.push_back(v);
    }
  return s;
}

}  // namespace test_support
