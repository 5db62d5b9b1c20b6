#pragma once
// Test helpers for the organiser in a real window on a virtual screen: the
// point of a button the picture run printed, whether the screen shows a
// frame, and one program run played through the X server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/exe_run.hpp"
#include "support/xvfb.hpp"

namespace test_support::org_window {

using Point = std::pair<std::int32_t, std::int32_t>;

// The screen, the frame's layout and how the window shows it.
struct Screen {
  std::int32_t w, h;
  const char* res;
  std::int32_t fw, fh;
  bool fullscreen;
};

// A point of a button of `print buttons` ("cx,cy wxh Name") inside the
// frame, or none.
inline std::optional<Point> button_point(const std::string& out, const std::string& name, std::int32_t fw,
                                         std::int32_t fh) {
  std::size_t at = 0;
  while ((at = out.find("button ", at)) != std::string::npos) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    at = end;
    std::int32_t cx = 0, cy = 0, w = 0, h = 0;
    char got[128] = {};
    if (std::sscanf(line.c_str(), "button %d,%d %dx%d %127[^\n]", &cx, &cy, &w, &h, got) != 5 || name != got) continue;
    const std::int32_t x0 = std::max(cx - w / 2, 0), y0 = std::max(cy - h / 2, 0);
    const std::int32_t x1 = std::min(cx - w / 2 + std::max(w, 1), fw), y1 = std::min(cy - h / 2 + std::max(h, 1), fh);
    if (x0 < x1 && y0 < y1) return Point{(x0 + x1 - 1) / 2, (y0 + y1 - 1) / 2};
  }
  return std::nullopt;
}

// Whether the screen shows `want` (fw x fh) at `at` within `within`.
inline bool shows_at(const std::string& xwd, int display, const std::string& file, const Screen& s, Point at,
                     const std::vector<std::uint32_t>& want, std::chrono::milliseconds within) {
  return screen_shows_at(xwd, display, file, s.w, s.h, at.first, at.second, s.fw, s.fh, want, within);
}

// What a window run found: "" or what went wrong, and the program's
// standard error.
struct Played {
  std::string result;
  std::string err;
};

// One program run (`args`, `env` without a display) in a window on a new
// virtual screen. Once the window is up the pointer rests at `rest` and
// Enter closes the newspaper's report until the screen shows frames[0];
// then `act(i, input, off)` sends step i (1 .. frames.size() - 1), the
// pointer goes back to `rest` and the screen must show frames[i] within
// 8 s. Presses stay a double click's time apart. `wrong(i)` says what it
// means when frame i does not show.
inline Played play_in_window(const std::string& xvfb, const std::string& xwd, const Screen& s, Point rest,
                             const std::vector<std::vector<std::uint32_t>>& frames,
                             const std::function<void(std::size_t, XInput&, Point)>& act,
                             const std::function<std::string(std::size_t)>& wrong,
                             const std::vector<std::string>& args, const std::vector<std::string>& env,
                             const std::filesystem::path& cwd) {
  Xvfb x;
  if (!x.start(xvfb, s.w, s.h)) return {"Xvfb did not start", ""};
  XInput input;
  if (!input.open(x.display)) return {"no XTEST input on the virtual screen", ""};
  // Without a window manager the window stands in the screen's middle.
  const Point off{(s.w - s.fw) / 2, (s.h - s.fh) / 2};
  const std::string file = (cwd / "shot.xwd").string();
  std::string result;
  std::atomic<bool> done{false}, started{false};
  std::thread player([&] {
    const auto shows = [&](std::size_t i, std::chrono::milliseconds within) {
      return shows_at(xwd, x.display, file, s, off, frames[i], within);
    };
    // The window has the pointer, and with it the keyboard.
    for (int n = 0; n < 200 && !started; ++n) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    input.move(off.first + rest.first, off.second + rest.second);
    constexpr std::uint8_t ENTER = 36;
    bool closed = false;
    for (int n = 0; n < 3 && !closed; ++n) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      input.key(ENTER, 40);
      closed = shows(0, std::chrono::seconds(5));
    }
    if (!closed) result = wrong(0);
    auto last = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (std::size_t i = 1; i < frames.size() && result.empty(); ++i) {
      std::this_thread::sleep_until(last + std::chrono::milliseconds(600));
      last = std::chrono::steady_clock::now();
      act(i, input, off);
      input.move(off.first + rest.first, off.second + rest.second);
      if (!shows(i, std::chrono::seconds(8))) result = wrong(i);
    }
    done = true;
  });
  const Ran r = run_exe(args, on_display(env, x.display), cwd, std::function<bool(const Ran&)>([&](const Ran& now) {
                          if (now.err.find("direct->game") != std::string::npos) started = true;
                          return done.load();
                        }));
  player.join();
  return {result, r.err};
}

}  // namespace test_support::org_window
