#pragma once
// The window system without a display: windows live in memory, messages
// come from a queue the caller fills, and painting goes to a client-sized
// image that the caller can read.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/system.hpp"

namespace platform::headless {

using win32::Handle;
using win32::Message;
using win32::WinRect;

class System final : public win32::System {
 public:
  // The one monitor, its work area and the system's DPI.
  WinRect monitor_rect{0, 0, 1920, 1080};
  WinRect work_rect{0, 0, 1920, 1040};
  std::uint32_t dpi_value = 96;
  // Left and top negative, as a frame adjustment gives them.
  WinRect insets{-8, -31, 8, 8};
  bool fail_register = false;
  bool fail_create = false;
  bool fail_placement = false;
  bool fail_monitor = false;
  bool is_foreground = true;
  std::optional<std::pair<std::int32_t, std::int32_t>> cursor;  // client position

  // What the caller and the tests read back.
  std::vector<std::uint32_t> screen;  // client-sized, row-major
  std::int32_t screen_w = 0;
  std::int32_t screen_h = 0;
  std::uint32_t paints = 0;
  bool captured = false;
  bool arrow = true;
  bool popup = false;
  std::string title;
  std::vector<std::string> boxes;  // "caption: text" of every message box

  // Queues a message for the current window.
  void post(const Message& m);
  void post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam, std::uint8_t keys = 0);
  // The user resizes, minimises, maximises or restores the window.
  void resize_client(std::int32_t w, std::int32_t h);
  void minimize();
  void maximize();
  void restore();
  Handle current() const { return window_ ? window_->handle : 0; }
  std::optional<std::pair<std::int32_t, std::int32_t>> client() const;
  std::optional<WinRect> outer() const;
  std::uint32_t show_state() const { return window_ ? window_->show : 0; }

  std::string_view name() const override { return "headless"; }
  bool register_class() override { return !fail_register; }
  WinRect frame_insets() override { return insets; }
  std::optional<Handle> create(std::string_view title, std::int32_t outer_w, std::int32_t outer_h) override;
  void destroy(Handle h) override;
  void show(Handle h) override;
  void set_title(Handle h, std::string_view text) override;
  std::optional<std::pair<std::int32_t, std::int32_t>> client_size(Handle h) override;
  std::optional<WinRect> window_rect(Handle h) override;
  std::optional<win32::Placement> get_placement(Handle h) override;
  void set_placement(Handle h, const win32::Placement& p) override;
  std::optional<win32::MonitorInfo> monitor(Handle h) override;
  std::uint32_t dpi(Handle h) override;
  void set_pos(Handle h, const WinRect& outer) override;
  void set_popup(Handle h, bool on, const WinRect& monitor) override;
  std::optional<std::pair<std::int32_t, std::int32_t>> cursor_client(Handle h) override;
  std::optional<std::pair<std::int32_t, std::int32_t>> screen_to_client(Handle h, std::int32_t x,
                                                                      std::int32_t y) override;
  void set_cursor(bool a) override { arrow = a; }
  bool foreground(Handle h) override { return is_foreground && window_ && window_->handle == h; }
  void capture(Handle, bool on) override { captured = on; }
  void wait() override {}
  // Keeps real time: sleeps unless a message is queued.
  void wait_for(std::uint32_t ms) override;
  bool peek(Handle& h, Message& m) override;
  void post_quit() override { quit_ = true; }
  std::pair<std::int32_t, std::int32_t> begin_paint(Handle h) override;
  void blit(Handle h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
            const std::uint32_t* pixels) override;
  void black(Handle h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) override;
  void end_paint(Handle) override {}
  void message_box(std::string_view caption, std::string_view text) override;

 private:
  struct Win {
    Handle handle = 0;
    WinRect rect;       // outer, as shown
    WinRect normal;     // outer, when restored
    std::uint32_t show = win32::SW_NORMAL;
    bool visible = false;
  };
  std::optional<Win> window_;
  std::deque<std::pair<Handle, Message>> queue_;
  Handle next_ = 0x10;
  bool quit_ = false;

  Win* find(Handle h);
  // Moves the window and reports a new client size as the system does.
  void place(Win& w, const WinRect& outer);
};

}  // namespace platform::headless
