#pragma once
// Per-thread state of the window layer (UI thread).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/layout.hpp"
#include "platform/display/presenter.hpp"
#include "platform/display/settings.hpp"
#include "platform/win32/event.hpp"
#include "platform/win32/frame.hpp"
#include "platform/win32/system.hpp"

namespace platform::win32::detail {

struct ScaledKey {
  std::uint64_t gen = ~std::uint64_t{0};
  std::int32_t w = 0;
  std::int32_t h = 0;
  display::Sampling sampling = display::Sampling::Sharp;
  bool operator==(const ScaledKey&) const = default;
};

struct State {
  // window
  bool system_cursor = false;
  bool class_registered = false;
  std::optional<Placement> last_place;
  Handle hwnd = 0;  // the open window, 0 when none
  bool invalid = false;
  // input
  std::vector<Event> events;
  bool focused = true;
  bool alt_tap = false;
  display::ButtonGate gate;
  bool wheel = false;
  // Keys down now, by scan code (256 and up: extended keys), from the
  // key-down and key-up messages; cleared when the focus goes.
  std::array<bool, 512> held{};
  // frames
  Frame frame;
  std::uint64_t frame_gen = 0;
  std::optional<display::Rect> view;
  std::pair<std::int32_t, std::int32_t> unit{640, 480};
  ScaledKey scaled;
  std::unique_ptr<display::Presenter> scaler;
  // display
  std::optional<Placement> fullscreen;
  display::Settings settings;
  std::optional<std::string> store_key;
};

State& state();
void invalidate(Handle h);
// Paints at once when the window is invalid.
void update(Handle h);

}  // namespace platform::win32::detail
