#pragma once
// Test helpers: finding a program on the PATH, an Xvfb server of a test's
// own, and its screenshots.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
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

// Whether a shot of the w x h screen of `display` passes `same` within
// `within`: a shot with `xwd` into `file` every 100 ms.
template <class Same>
inline bool screen_passes(const std::string& xwd, int display, const std::string& file, std::int32_t w, std::int32_t h,
                          std::chrono::milliseconds within, const Same& same) {
  const std::string cmd = xwd + " -root -silent -display :" + std::to_string(display) + " -out " + file;
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (std::system(cmd.c_str()) != 0) continue;
    auto shot = read_xwd(file);
    if (!shot || shot->w != w || shot->h != h) continue;
    if (same(shot->px)) return true;
  }
  return false;
}

// Whether the whole w x h screen of `display` shows `want` within `within`,
// compared by colour.
inline bool screen_shows(const std::string& xwd, int display, const std::string& file, std::int32_t w, std::int32_t h,
                         const std::vector<std::uint32_t>& want, std::chrono::milliseconds within) {
  return screen_passes(xwd, display, file, w, h, within, [&](const std::vector<std::uint32_t>& px) {
    bool same = true;
    for (std::size_t i = 0; i < want.size() && same; ++i) same = (px[i] & 0xFFFFFF) == (want[i] & 0xFFFFFF);
    return same;
  });
}

// Whether the w x h screen shows `want`, fw x fh, with its corner at
// (x, y), within `within`.
inline bool screen_shows_at(const std::string& xwd, int display, const std::string& file, std::int32_t w, std::int32_t h,
                            std::int32_t x, std::int32_t y, std::int32_t fw, std::int32_t fh,
                            const std::vector<std::uint32_t>& want, std::chrono::milliseconds within) {
  return screen_passes(xwd, display, file, w, h, within, [&](const std::vector<std::uint32_t>& px) {
    bool same = true;
    for (std::int32_t j = 0; j < fh && same; ++j)
      for (std::int32_t i = 0; i < fw && same; ++i)
        same = (px[std::size_t(y + j) * std::size_t(w) + std::size_t(x + i)] & 0xFFFFFFu) ==
               (want[std::size_t(j) * std::size_t(fw) + std::size_t(i)] & 0xFFFFFFu);
    return same;
  });
}

// Pointer input sent through an X server's XTEST extension, spoken over the
// display's local socket (no client library needed). Every call waits until
// the server has handled it.
class XInput {
 public:
  XInput() = default;
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  ~XInput() {
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(int display) {
    // The socket's file, or the same name in the abstract namespace.
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int abstract = 0; abstract < 2 && fd_ < 0; ++abstract) {
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      if (path.size() + 2 > sizeof a.sun_path) return false;
      std::memcpy(a.sun_path + abstract, path.c_str(), path.size());
      fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
      if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<const sockaddr*>(&a),
                                socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + 1)) != 0) {
        ::close(fd_);
        fd_ = -1;
      }
    }
    if (fd_ < 0) return false;
    // Little-endian, protocol 11.0, no authorisation.
    const std::uint8_t setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t head[8];
    if (!send(setup, sizeof setup) || !take(head, 8) || head[0] != 1) return false;
    std::vector<std::uint8_t> rest(std::size_t(head[6] | head[7] << 8) * 4);
    if (!take(rest.data(), rest.size())) return false;
    // QueryExtension "XTEST".
    const std::uint8_t query[16] = {98, 0, 4, 0, 5, 0, 0, 0, 'X', 'T', 'E', 'S', 'T', 0, 0, 0};
    std::array<std::uint8_t, 32> r{};
    if (!send(query, sizeof query) || !reply(r) || r[8] == 0) return false;
    opcode_ = r[9];
    return true;
  }
  bool move(std::int32_t x, std::int32_t y) { return fake(6, 0, x, y); }
  bool button(bool down, std::uint8_t which = 1) { return fake(down ? 4 : 5, which, 0, 0); }
  // A key press and release by X key code (the server's keymap: F12 is 96,
  // Escape 9, Space 65 in the evdev codes Xvfb uses).
  bool key(std::uint8_t code, int gap_ms) {
    const auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms)); };
    if (!fake(2, code, 0, 0)) return false;
    pause();
    if (!fake(3, code, 0, 0)) return false;
    pause();
    return true;
  }
  // A key held down or let go, by X key code (Control_L is 37, Shift_L 50).
  bool press(std::uint8_t code) { return fake(2, code, 0, 0); }
  bool release(std::uint8_t code) { return fake(3, code, 0, 0); }
  // A press and release at a point, `gap_ms` between the events.
  bool click(std::int32_t x, std::int32_t y, int gap_ms) {
    const auto pause = [&] { std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms)); };
    if (!move(x, y)) return false;
    pause();
    if (!button(true)) return false;
    pause();
    if (!button(false)) return false;
    pause();
    return true;
  }

 private:
  int fd_ = -1;
  std::uint8_t opcode_ = 0;

  bool send(const std::uint8_t* b, std::size_t n) {
    while (n > 0) {
      const ssize_t k = ::write(fd_, b, n);
      if (k <= 0) return false;
      b += k, n -= std::size_t(k);
    }
    return true;
  }
  bool take(std::uint8_t* b, std::size_t n) {
    while (n > 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return false;
      const ssize_t k = ::read(fd_, b, n);
      if (k <= 0) return false;
      b += k, n -= std::size_t(k);
    }
    return true;
  }
  // The next reply, past any event; false on an error.
  bool reply(std::array<std::uint8_t, 32>& r) {
    for (;;) {
      if (!take(r.data(), r.size())) return false;
      if (r[0] == 0) return false;
      if (r[0] != 1) continue;
      const std::uint32_t more = std::uint32_t(r[4] | r[5] << 8 | r[6] << 16 | r[7] << 24) * 4;
      std::vector<std::uint8_t> skip(more);
      return take(skip.data(), skip.size());
    }
  }
  // XTEST FakeInput, then GetInputFocus as the round trip.
  bool fake(std::uint8_t type, std::uint8_t detail, std::int32_t x, std::int32_t y) {
    if (fd_ < 0 || opcode_ == 0) return false;
    std::uint8_t q[36] = {opcode_, 2, 9, 0, type, detail};
    q[24] = std::uint8_t(x), q[25] = std::uint8_t(x >> 8), q[26] = std::uint8_t(y), q[27] = std::uint8_t(y >> 8);
    const std::uint8_t focus[4] = {43, 0, 1, 0};
    std::array<std::uint8_t, 32> r{};
    return send(q, sizeof q) && send(focus, sizeof focus) && reply(r);
  }
};

}  // namespace test_support
