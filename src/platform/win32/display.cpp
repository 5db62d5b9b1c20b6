/*
 * Keeps the live display settings in the per-thread state and applies them to the window: full
 * screen, scaling steps, snapped resizing and the place of the frame in the client area.
 * init_display has to run before store_settings can write anything, because it records the key to
 * store under. Changes of mode or sampling are stored at once, while set_display_settings and
 * set_fullscreen change only the live copy.
 */
#include "platform/win32/display.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/registry.hpp"
#include "platform/win32/state.hpp"
#include "platform/win32/window.hpp"

namespace platform::win32 {

using detail::state;

display::Settings init_display(std::string_view key, std::span<const std::string> args) {
  auto stored = display::Settings::from_stored(
      [&](std::string_view name) { return registry::read_dword(key, name); });
  display::Settings s = display::Settings::with_args(stored, args);
  state().settings = s;
  state().store_key = std::string(key);
  return s;
}

display::Settings display_settings() { return state().settings; }

void set_display_settings(const display::Settings& s) { state().settings = s; }

void store_settings() {
  const auto& key = state().store_key;
  if (!key) return;
  // A failed write is only reported; the live settings stay in force.
  if (auto w = registry::write_dwords(*key, state().settings.values()); !w)
    std::fprintf(stderr, "%s\n", registry::write_failure("display settings", w.error()).c_str());
}

void set_fullscreen(Handle h, bool on) {
  detail::State& st = state();
  System& sys = system();
  // The saved placement doubles as the full-screen flag, so a repeated "on" cannot overwrite it
  // with the full-screen rectangle.
  if (on && !st.fullscreen) {
    if (std::getenv("TOLVANE_WINDOW_TRACE")) trace_window("set_fullscreen on", h);
    auto place = sys.get_placement(h);
    auto mon = sys.monitor(h);
    // Both queries come before any change, so a failure leaves window and settings as they were.
    if (!place || !mon) return;
    st.fullscreen = place;
    sys.set_popup(h, true, mon->monitor);
    sys.set_pos(h, mon->monitor);
  } else if (!on && st.fullscreen) {
    if (std::getenv("TOLVANE_WINDOW_TRACE")) trace_window("set_fullscreen off", h);
    // Copied out first, since the reset destroys the stored placement.
    Placement saved = *st.fullscreen;
    st.fullscreen.reset();
    sys.set_popup(h, false, {});
    sys.set_placement(h, saved);
  }
  st.settings.fullscreen = st.fullscreen.has_value();
  detail::invalidate(h);
}

void display_key(Handle h, DisplayStep step) {
  display::Settings& s = state().settings;
  if (step == DisplayStep::ScaleMode) {
    s.mode = s.mode == display::ScaleMode::Integer ? display::ScaleMode::Fit
             : s.mode == display::ScaleMode::Fit   ? display::ScaleMode::Stretch
                                                   : display::ScaleMode::Integer;
  } else {
    s.next_sampling();
  }
  store_settings();
  detail::invalidate(h);
}

void snap_sizing(std::uint64_t edge, WinRect& r, std::int32_t bw, std::int32_t bh) {
  auto [uw, uh] = state().unit;
  // A unit of at least 1 keeps the divisions below defined.
  uw = std::max(uw, 1), uh = std::max(uh, 1);
  // Rounds to the nearest multiple, at least 1: with a 640x480 unit and a 16x39 border, a right
  // edge dragged to width 1500 gives (1484 + 320) / 640 = 2, so the window becomes 1296x999.
  std::int32_t fx = std::max(1, (r.right - r.left - bw + uw / 2) / uw);
  std::int32_t fy = std::max(1, (r.bottom - r.top - bh + uh / 2) / uh);
  // A side edge follows the width, top or bottom the height, and a corner the larger factor.
  std::int32_t f = edge == 1 || edge == 2 ? fx : edge == 3 || edge == 6 ? fy : std::max(fx, fy);
  std::int32_t w = bw + uw * f, h = bh + uh * f;
  // The edge being dragged moves while the opposite one stays put.
  if (edge == 1 || edge == 4 || edge == 7) {
    r.left = r.right - w;
  } else {
    r.right = r.left + w;
  }
  if (edge == 3 || edge == 4 || edge == 5) {
    r.top = r.bottom - h;
  } else {
    r.bottom = r.top + h;
  }
}

std::pair<std::int32_t, std::int32_t> border(Handle h) {
  System& sys = system();
  auto wr = sys.window_rect(h);
  auto cs = sys.client_size(h);
  if (wr && cs) return {wr->width() - cs->first, wr->height() - cs->second};
  // Left and top insets are negative, so the differences add up both sides.
  WinRect ins = sys.frame_insets();
  return {ins.right - ins.left, ins.bottom - ins.top};
}

display::Rect current_layout(std::int32_t cw, std::int32_t ch) {
  const detail::State& st = state();
  const Frame& f = st.frame;
  // Without a frame the unit size stands in, and the view flag is ignored.
  bool empty = f.width <= 0 || f.height <= 0;
  std::int32_t w = empty ? st.unit.first : f.width, h = empty ? st.unit.second : f.height;
  if (!empty && f.view) return display::view_layout(cw, ch, w, h, st.settings.mode);
  return display::layout(cw, ch, w, h, st.settings.mode);
}

}  // namespace platform::win32
