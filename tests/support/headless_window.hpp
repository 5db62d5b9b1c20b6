#pragma once
// A window of the headless backend for a test: fresh window state, a
// 640 x 480 client without full screen, messages posted by the test.
#include <memory>
#include <optional>

#include "platform/display/settings.hpp"
#include "platform/headless/system.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/state.hpp"
#include "platform/win32/window.hpp"

namespace test_support {

struct HeadlessWindow {
  platform::headless::System* sys = nullptr;
  std::optional<platform::win32::Window> w;

  HeadlessWindow() {
    platform::win32::detail::state() = platform::win32::detail::State{};
    auto s = std::make_unique<platform::headless::System>();
    sys = s.get();
    platform::win32::use_system(std::move(s));
    platform::display::Settings d;
    d.fullscreen = false;
    platform::win32::set_display_settings(d);
    w.emplace(std::move(*platform::win32::Window::create("Tolvane", 640, 480, 1, false)));
  }
  ~HeadlessWindow() {
    w.reset();
    platform::win32::use_system(nullptr);
    platform::win32::detail::state() = platform::win32::detail::State{};
  }
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  // Ends the batch of messages one poll takes.
  void batch_end() { sys->post(platform::win32::WM_QUIT, 0, 0); }
  void click(std::int32_t x, std::int32_t y) {
    sys->post(platform::win32::WM_LBUTTONDOWN, platform::win32::MK_LBUTTON, platform::win32::point_param(x, y));
    sys->post(platform::win32::WM_LBUTTONUP, 0, platform::win32::point_param(x, y));
  }
};

}  // namespace test_support
