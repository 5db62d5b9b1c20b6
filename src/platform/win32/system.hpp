#pragma once
// The window system under the window layer: one implementation per backend
// (headless, SDL). It delivers messages to win32::wnd_proc and does the few
// things the window layer asks of the system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::win32 {

using Handle = std::uintptr_t;

inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr std::uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr std::uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr std::uint32_t WM_SETCURSOR = 0x0020;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr std::uint32_t WM_SYSCHAR = 0x0106;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr std::uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr std::uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr std::uint32_t WM_SIZING = 0x0214;
inline constexpr std::uint32_t WM_DPICHANGED = 0x02E0;

inline constexpr std::uint64_t SIZE_MINIMIZED = 1;
inline constexpr std::int64_t HTCLIENT = 1;
inline constexpr std::uint64_t MK_LBUTTON = 1;
inline constexpr std::uint64_t MK_RBUTTON = 2;
inline constexpr std::uint64_t MK_SHIFT = 4;
inline constexpr std::uint64_t MK_CONTROL = 8;
inline constexpr std::uint32_t VK_RETURN = 13;
inline constexpr std::uint32_t VK_MENU = 18;
inline constexpr std::uint32_t VK_F10 = 0x79;
inline constexpr std::uint32_t VK_F11 = 0x7A;

struct WinRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const WinRect&) const = default;
};

// Show states of a placement.
inline constexpr std::uint32_t SW_NORMAL = 1;
inline constexpr std::uint32_t SW_MINIMIZED = 2;
inline constexpr std::uint32_t SW_MAXIMIZED = 3;

// The windowed position, size and show state of a window (outer rectangle).
struct Placement {
  std::uint32_t show = SW_NORMAL;
  WinRect normal;
  bool operator==(const Placement&) const = default;
};

struct MonitorInfo {
  WinRect monitor;
  WinRect work;
};

// Held keys at the time of a message, as the key-state query gives them.
inline constexpr std::uint8_t KEYS_CTRL = 1;
inline constexpr std::uint8_t KEYS_SHIFT = 2;

struct Message {
  std::uint32_t message = 0;
  std::uint64_t wparam = 0;
  std::int64_t lparam = 0;
  WinRect* rect = nullptr;  // WM_SIZING, WM_DPICHANGED
  std::uint8_t keys = 0;
};

// Packs client or screen coordinates as the position word of a message.
inline std::int64_t point_param(std::int32_t x, std::int32_t y) {
  return std::int64_t((std::uint32_t(std::uint16_t(y)) << 16) | std::uint16_t(x));
}

class System {
 public:
  virtual ~System() = default;
  virtual std::string_view name() const = 0;
  virtual bool register_class() = 0;
  // The insets an overlapped window adds around its client area
  // (left and top negative, as the system's rectangle adjustment gives).
  virtual WinRect frame_insets() = 0;
  // A hidden overlapped window of the given outer size.
  virtual std::optional<Handle> create(std::string_view title, std::int32_t outer_w,
                                       std::int32_t outer_h) = 0;
  // Destroys the window; WM_DESTROY reaches wnd_proc before this returns.
  virtual void destroy(Handle h) = 0;
  virtual void show(Handle h) = 0;
  virtual void set_title(Handle h, std::string_view text) = 0;
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> client_size(Handle h) = 0;
  virtual std::optional<WinRect> window_rect(Handle h) = 0;
  virtual std::optional<Placement> get_placement(Handle h) = 0;
  // Applies and shows the placement.
  virtual void set_placement(Handle h, const Placement& p) = 0;
  virtual std::optional<MonitorInfo> monitor(Handle h) = 0;
  // 0 when unknown.
  virtual std::uint32_t dpi(Handle h) = 0;
  virtual void set_pos(Handle h, const WinRect& outer) = 0;
  // Borderless full-screen style (on) or the overlapped window style.
  virtual void set_popup(Handle h, bool on, const WinRect& monitor) = 0;
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> cursor_client(Handle h) = 0;
  virtual std::optional<std::pair<std::int32_t, std::int32_t>> screen_to_client(Handle h, std::int32_t x,
                                                                              std::int32_t y) = 0;
  // The arrow (true) or no cursor.
  virtual void set_cursor(bool arrow) = 0;
  virtual bool foreground(Handle h) = 0;
  virtual void capture(Handle h, bool on) = 0;
  // Blocks until a message is pending.
  virtual void wait() = 0;
  // Blocks until a message is pending or `ms` milliseconds have passed.
  virtual void wait_for(std::uint32_t ms) = 0;
  // Takes the next pending message; false when none is left.
  virtual bool peek(Handle& h, Message& m) = 0;
  virtual void post_quit() = 0;
  // Painting: the client size, then 1:1 copies and black fills, then the end.
  virtual std::pair<std::int32_t, std::int32_t> begin_paint(Handle h) = 0;
  virtual void blit(Handle h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                    const std::uint32_t* pixels) = 0;
  virtual void black(Handle h, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) = 0;
  virtual void end_paint(Handle h) = 0;
  virtual void message_box(std::string_view caption, std::string_view text) = 0;
};

// The system of this thread: chosen on first use (TOLVANE_BACKEND=headless
// or sdl forces one; otherwise SDL when it is built in and a display opens,
// else headless).
System& system();
// The name of this thread's system when one has been chosen, else empty;
// chooses none.
std::string_view system_in_use();
// Replaces this thread's system (tests, headless runs).
void use_system(std::unique_ptr<System> s);
// Installed by the SDL backend; gives nothing when no display can be opened.
using SystemFactory = std::unique_ptr<System> (*)();
void set_sdl_factory(SystemFactory f);

// The message procedure: the window layer's answer to each message.
std::int64_t wnd_proc(Handle h, Message& m);

}  // namespace platform::win32
