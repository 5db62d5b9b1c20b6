#pragma once
// Test helpers for the organiser in a real window on a virtual screen: the
// point of a button the picture run printed, and whether the screen shows
// a frame.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

}  // namespace test_support::org_window
