#pragma once
// Placement of the image in the client area and the mapping of points
// between client and frame coordinates. Pure functions.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/display/settings.hpp"

namespace platform::display {

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  bool operator==(const Rect&) const = default;
};

using Point = std::pair<std::int32_t, std::int32_t>;

Rect layout(std::int32_t cw, std::int32_t ch, std::int32_t fw, std::int32_t fh, ScaleMode mode);
// As layout, but Integer needs a whole factor of 2 or more.
Rect view_layout(std::int32_t cw, std::int32_t ch, std::int32_t vw, std::int32_t vh, ScaleMode mode);
bool inside(const Rect& r, std::int32_t x, std::int32_t y);
// Not clamped: points on the bands map outside the frame.
Point to_frame(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t cx, std::int32_t cy);
Point view_to_frame(const Rect& r, std::int32_t vw, std::int32_t vh, std::int32_t vx, std::int32_t vy,
                    std::int32_t cx, std::int32_t cy);
// First and last client pixel covered by a frame pixel.
Point frame_to_client(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t fx, std::int32_t fy);
Point frame_to_client_last(const Rect& r, std::int32_t fw, std::int32_t fh, std::int32_t fx,
                           std::int32_t fy);
// First client size of the window; exact is false for whole-number scaling.
Point initial_client(std::int32_t fw, std::int32_t fh, std::uint32_t dpi, std::int32_t max_w,
                     std::int32_t max_h, bool exact);
// The client area as the window would show the frame: cw * ch pixels.
std::vector<std::uint32_t> shown(std::span<const std::uint32_t> pixels, std::int32_t fw,
                                 std::int32_t fh, std::int32_t cw, std::int32_t ch,
                                 const Settings& settings, bool is_view);

}  // namespace platform::display
