#pragma once
// The program's one window: creation, message loop, presenting frames and
// mapping pointer positions to the frame.
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/layout.hpp"
#include "platform/win32/event.hpp"
#include "platform/win32/system.hpp"

namespace platform::win32 {

struct Window {
  Handle handle = 0;
  bool open = false;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  Window(Window&& o) noexcept;
  Window& operator=(Window&& o) noexcept;
  ~Window();

  static std::expected<Window, std::string> create(std::string_view title, std::int32_t width,
                                                   std::int32_t height, std::uint32_t scale,
                                                   bool fullscreen);
  static std::expected<Window, std::string> create_ui(std::string_view title, std::int32_t width,
                                                      std::int32_t height, std::uint32_t multiplier,
                                                      bool fullscreen);
  static std::expected<Window, std::string> create_with(std::string_view title, std::int32_t width,
                                                        std::int32_t height, std::uint32_t scale,
                                                        std::uint32_t dpi_multiplier, bool fullscreen);

  std::vector<Event> poll_events(bool wait);
  // The events once one has come or `ms` milliseconds have passed.
  std::vector<Event> poll_events_within(std::uint32_t ms);
  void set_system_cursor(bool on);
  void set_title(std::string_view text);
  void close();
  void trace_transition(std::string_view name);
  void enable_wheel();

  // A frame the caller keeps; true when it differed from the one shown.
  bool present_px(std::span<const std::uint32_t> pixels, std::int32_t w, std::int32_t h);
  // A frame the window takes over; always counts as changed.
  void present(std::vector<std::uint32_t> pixels, std::int32_t w, std::int32_t h);
  void set_view(std::optional<display::Rect> view);
  void set_frame_size(std::int32_t w, std::int32_t h);
  display::Point to_frame(std::int32_t x, std::int32_t y) const;
  std::optional<display::Point> cursor_frame_pos() const;

 private:
  void drop();
};

void message_box(std::string_view caption, std::string_view text);
// Whether the key of a scan code (set 1; 0x100 added for an extended key)
// is down on this thread's window.
bool key_held(std::uint32_t scan);
std::uint32_t tick_count();
void sleep_ms(std::uint32_t n);

// Holds the finest timer resolution for its life (nothing to do here).
struct TimerResolution {
  TimerResolution() = default;
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;
};

// One trace line when TOLVANE_WINDOW_TRACE is set.
void trace_window(std::string_view text, Handle h);

}  // namespace platform::win32
