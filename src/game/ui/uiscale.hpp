#pragma once
// The interface scale: a whole factor of 1 or 2 by which the interface is
// drawn smaller than the frame and enlarged again, and the conversions
// between frame pixels and interface units.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "game/gfx/frame.hpp"
#include "game/shell/options.hpp"

namespace game::ui::uiscale {

// Factor between frame pixels and interface units, 1 or 2; set at start.
inline std::atomic<std::int32_t> RUNTIME_K{1};
// Enlarge the interface layer with smoothing.
inline std::atomic<bool> SMOOTH{false};

struct Scale {
  std::int32_t window_w = 0;
  std::int32_t window_h = 0;
  std::int32_t ui_w = 0;
  std::int32_t ui_h = 0;
  std::int32_t factor = 1;

  Scale() = default;
  // Factor 2 for a request of 2 or more, unless half the window would be
  // narrower than 800 or lower than 600; sides below 1 count as 1.
  Scale(std::int32_t w, std::int32_t h, std::int32_t requested);
  bool operator==(const Scale&) const = default;
};

// "2", "2x", " 2 " or "\"2x\"": 1 or 2; anything else gives nothing.
std::optional<std::int32_t> named(std::string_view text);
// The last valid value of the configuration's ui_scale lines and then of
// every "--ui-scale" argument; found is false when none is valid.
std::pair<bool, std::int32_t> parse(shell::Args args, std::optional<std::string_view> config);

std::pair<std::int32_t, std::int32_t> to_logical(std::int32_t x, std::int32_t y);
std::pair<std::int32_t, std::int32_t> to_physical(std::int32_t x, std::int32_t y);
std::int32_t runtime_scale();
// Stores 1 for factors below 2, else 2.
void set_scale(std::int32_t factor);
void set_smooth(bool on);

// The UI layer: with a factor above 1 the interface is drawn on a smaller
// frame, made by gfx::Frame::ui, and enlarged onto the window frame. Its
// holder keeps it between frames: empty until first used, remade only when
// the wanted size changes, cleared before each use.
struct UiLayer {
  std::optional<gfx::Frame> frame;
  bool taken = false;
};

namespace detail {
// Takes the layer, remade at the wanted size when its size differs, cleared.
gfx::Frame& take_layer(UiLayer& held, std::int32_t width, std::int32_t height);
}  // namespace detail

// Draws through the layer: draw(layer), then the window frame takes every
// covered pixel of every drawn row as a factor x factor block, centred.
template <class Draw>
void with_ui_layer(UiLayer& held, std::int32_t width, std::int32_t height, Draw&& draw, std::int32_t factor,
                   gfx::Frame& window) {
  gfx::Frame& layer = detail::take_layer(held, width, height);
  struct Release {
    UiLayer& held;
    ~Release() { held.taken = false; }
  } release{held};
  std::forward<Draw>(draw)(layer);
  window.blit_scaled(layer, factor);
}

}  // namespace game::ui::uiscale
