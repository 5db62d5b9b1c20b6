/*
 * Turns the messages of a windowing backend into a queue of events and draws the latest frame,
 * scaled and bordered in black, into the client area. Polling takes messages from the backend,
 * hands them to one message handler and returns the events that it queued. Presenting stores a
 * frame, raises a generation number and paints at once while the window is open. The window
 * handle, frame, event queue, focus and held keys live in state kept per thread, so a window must
 * be used on the thread that created it. Pointer mapping and painting both depend on the stored
 * frame and the current client size.
 */
#include "platform/win32/window.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "platform/headless/system.hpp"
#include "platform/keys.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/state.hpp"

namespace platform::win32 {
namespace detail {

// One State per thread, made on first use. A call from another thread reaches a different State,
// with its own event queue and frame.
State& state() {
  thread_local State s;
  return s;
}

// Only marks the current window; nothing is drawn until update runs. Zero and handles of other
// windows are ignored.
void invalidate(Handle h) {
  if (h != 0 && h == state().hwnd) state().invalid = true;
}

// Paints at once by calling the handler directly instead of queueing a message. paint clears the
// invalid mark, so a second call with no invalidate between does nothing.
void update(Handle h) {
  State& st = state();
  if (h == 0 || h != st.hwnd || !st.invalid) return;
  Message m{WM_PAINT, 0, 0, nullptr, 0};
  wnd_proc(h, m);
}

}  // namespace detail

using detail::state;

namespace {

// Shared by all threads, unlike the backend slot below, and null until set_sdl_factory stores a
// function.
SystemFactory& sdl_factory() {
  static SystemFactory f = nullptr;
  return f;
}

std::unique_ptr<System>& system_slot() {
  thread_local std::unique_ptr<System> s;
  return s;
}

// The value "headless" skips the factory. Otherwise the factory is tried when a display variable
// is set, and "sdl" has it tried even without one. A missing factory or a null result falls back
// to the headless backend, so the result is never null.
std::unique_ptr<System> choose_system() {
  const char* forced = std::getenv("TOLVANE_BACKEND");
  std::string_view want = forced ? forced : "";
  if (want != "headless" && sdl_factory()) {
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (display || want == "sdl") {
      if (auto s = sdl_factory()()) return s;
    }
  }
  return std::make_unique<headless::System>();
}

// Scales the stored frame to the layout rectangle and fills the rest with black. With no frame, or
// with a pixel count that does not match its size, the whole client area turns black.
void paint(Handle h) {
  System& sys = system();
  detail::State& st = state();
  auto [cw, ch] = sys.begin_paint(h);
  display::Rect d = current_layout(cw, ch);
  bool drawn = false;
  const Frame& f = st.frame;
  if (f.width > 0 && f.height > 0 && f.pixels.size() == std::size_t(f.width) * std::size_t(f.height)) {
    display::Sampling s = st.settings.effective();
    detail::ScaledKey key{st.frame_gen, d.w, d.h, s};
    if (!st.scaler) st.scaler = std::make_unique<display::Presenter>();
    // Scaling is repeated only when the frame generation, target size or sampling differs from the
    // last time. Repaints for other reasons reuse the scaler's previous output.
    if (!(st.scaled == key)) {
      st.scaled = key;
      st.scaler->present(f.pixels, std::uint32_t(f.width), std::uint32_t(f.height), std::uint32_t(d.w),
                         std::uint32_t(d.h), s);
    }
    auto out = st.scaler->latest();
    // blit is told to draw d.w by d.h pixels, so output of another size must not reach it.
    if (out.size() == std::size_t(d.w) * std::size_t(d.h)) {
      sys.blit(h, d.x, d.y, d.w, d.h, out.data());
      drawn = true;
    }
  }
  if (drawn) {
    // Four bars surround the image without touching it. For an 800x600 client and a 640x480 image
    // at (80, 60), they are 800x60 at the top, 800x60 from y 540, and 80x480 at each side.
    sys.black(h, 0, 0, cw, d.y);
    sys.black(h, 0, d.y + d.h, cw, ch - d.y - d.h);
    sys.black(h, 0, d.y, d.x, d.h);
    sys.black(h, d.x + d.w, d.y, cw - d.x - d.w, d.h);
  } else {
    sys.black(h, 0, 0, cw, ch);
  }
  sys.end_paint(h);
  st.invalid = false;
  // With TOLVANE_PAINT_TRACE set, each paint's time on the monotonic clock,
  // so that a script can tell how soon input shows.
  static const bool traced = std::getenv("TOLVANE_PAINT_TRACE") != nullptr;
  if (traced) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    std::fprintf(stderr, "[paint] %lld\n", static_cast<long long>(ms));
  }
}

// Sign-extends the low word: 0xFFFF becomes -1. A captured pointer can be left of or above the
// client area, where its coordinates are negative.
std::int32_t lo16(std::int64_t v) { return std::int16_t(std::uint16_t(v & 0xFFFF)); }
std::int32_t hi16(std::int64_t v) { return std::int16_t(std::uint16_t((v >> 16) & 0xFFFF)); }

// The scan code of a key message, 0x100 added for an extended key.
std::size_t scan_of(const Message& m) {
  // For lparam 0x011D0000 the scan byte is 0x1D and bit 24 is set, giving 0x11D. Results run from
  // 0 to 0x1FF and are used unchecked as indexes into held.
  return std::size_t((m.lparam >> 16) & 0xFF) | (std::size_t((m.lparam >> 24) & 1) << 8);
}

// Held keys are cleared on loss because their releases may go to another window and never arrive
// here. The event is queued only on a real change, so WM_SETFOCUS and WM_ACTIVATEAPP arriving
// together give one Focus event.
void set_focused(bool now) {
  detail::State& st = state();
  if (!now) st.held.fill(false);
  bool was = st.focused;
  st.focused = now;
  if (was != now) push(Event::focus(now));
}

// A stored placement in the fullscreen field means the window is fullscreen now, so its absence
// asks for fullscreen.
void toggle_fullscreen(Handle h) {
  set_fullscreen(h, !state().fullscreen.has_value());
  store_settings();
}

// Handles moves and the left and right buttons. The gate remembers buttons pressed outside the
// image, so that such a press and its whole drag stay hidden from the program until that button is
// released.
std::int64_t mouse(Handle h, Message& m) {
  detail::State& st = state();
  std::int32_t x = lo16(m.lparam), y = hi16(m.lparam);
  bool left = m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP;
  bool right = m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONUP;
  bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN;
  bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP;
  // These bits equal MK_LBUTTON and MK_RBUTTON, which lets the gate mask the held buttons directly
  // further down.
  std::uint8_t bit = left ? 1 : right ? 2 : 0;
  std::uint8_t gate = st.gate.bits;
  bool pass = true;
  if (down) {
    // A left press on a black bar sets gate bit 1. While it is dragged, held is 1 and the Pointer
    // event reports 1 & ~1 = 0. Its release finds the bit set, clears it and queues no LeftUp.
    pass = on_frame(h, x, y);
    gate = pass ? std::uint8_t(gate & ~bit) : std::uint8_t(gate | bit);
  } else if (up) {
    pass = (gate & bit) == 0;
    gate = std::uint8_t(gate & ~bit);
  }
  st.gate.bits = gate;
  std::uint8_t held = std::uint8_t(m.wparam & (MK_LBUTTON | MK_RBUTTON));
  // Queued for each message handled here, ahead of the more specific event, so a reader sees the
  // new button state first. A right release has no event of its own and shows only in this mask.
  push(Event::pointer(std::uint8_t(held & ~gate), x, y));
  bool still_held = held != 0;
  if (m.message == WM_LBUTTONUP && pass) {
    push(Event::left_up((m.wparam & MK_SHIFT) != 0, x, y));
    // Capture lasts until no button is held, so a drag with both buttons survives the release of
    // one.
    if (!still_held) system().capture(h, false);
  } else if (m.message == WM_MOUSEMOVE) {
    push(Event::move(x, y));
  } else if (down && pass) {
    // Capture keeps moves and the release coming here when the pointer leaves the window during a
    // drag.
    system().capture(h, true);
    push(Event::press(right, x, y));
  } else if (!still_held) {
    system().capture(h, false);
  }
  return 0;
}

}  // namespace

// Chooses a backend on the thread's first call. To use another one from the start, call use_system
// before anything that reaches this.
System& system() {
  auto& s = system_slot();
  if (!s) s = choose_system();
  return *s;
}

// Does not create a backend, unlike system(); the name is empty while none exists.
std::string_view system_in_use() {
  auto& s = system_slot();
  return s ? s->name() : std::string_view{};
}

// Destroys the thread's previous backend. Passing null empties the slot, and the next system()
// call chooses again.
void use_system(std::unique_ptr<System> s) { system_slot() = std::move(s); }

void set_sdl_factory(SystemFactory f) { sdl_factory() = f; }

void trace_window(std::string_view text, Handle h) {
  if (!std::getenv("TOLVANE_WINDOW_TRACE")) return;
  // The line is built whole and written with one call, which keeps its parts together when other
  // output goes to stderr.
  std::string line = base::cat("[window] ", text, " hwnd=0x", base::hex(h), "\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Pointer prints its flag as a number because it is a button mask, while the other flags are
// printed as booleans. A tag outside the cases gives "?".
std::string Event::display() const {
  switch (tag) {
    case Key: return base::cat("Key(0x", base::hex(code()), ")");
    case Press: return base::cat("Press(right=", bool(flag), ", ", a, ", ", b, ")");
    case Pointer: return base::cat("Pointer(", int(flag), ", ", a, ", ", b, ")");
    case LeftUp: return base::cat("LeftUp(shift=", bool(flag), ", ", a, ", ", b, ")");
    case Middle: return base::cat("Middle(down=", bool(flag), ", ", a, ", ", b, ")");
    case Move: return base::cat("Move(", a, ", ", b, ")");
    case Char: return base::cat("Char(", code(), ")");
    case Wheel: return base::cat("Wheel(", a, ", ", b, ", ", c, ")");
    case Resize: return base::cat("Resize(", a, ", ", b, ")");
    case Focus: return base::cat("Focus(", bool(flag), ")");
    case CloseRequest: return "CloseRequest";
    case Destroyed: return "Destroyed";
  }
  return "?";
}

// Events gather here in order until poll_events takes them or a dropped window discards them.
void push(const Event& e) { state().events.push_back(e); }

// Despite its name this records the loss of focus. It leaves held keys alone; a later WM_KILLFOCUS
// clears them and, finding focus already lost, queues no second event.
void focus() {
  detail::State& st = state();
  if (st.focused) {
    st.focused = false;
    push(Event::focus(false));
  }
}

// Reached from polling, from drop and from update. It queues events rather than calling the
// program, so no caller code runs in the middle of a message.
std::int64_t wnd_proc(Handle h, Message& m) {
  detail::State& st = state();
  System& sys = system();
  switch (m.message) {
    case WM_DESTROY: {
      trace_window("WM_DESTROY", h);
      // A fullscreen window's own placement would cover the screen, so the windowed placement
      // saved on entering fullscreen is kept instead. create_with applies it to the next window.
      std::optional<Placement> place = st.fullscreen;
      if (!place) place = sys.get_placement(h);
      if (place) {
        // Anything but maximized becomes normal, so a window closed while minimized does not
        // reopen minimized.
        place->show = place->show == SW_MAXIMIZED ? SW_MAXIMIZED : SW_NORMAL;
        st.last_place = place;
      }
      push(Event::destroyed());
      // The resulting WM_QUIT ends the message loops in poll_events and drop.
      sys.post_quit();
      if (st.hwnd == h) st.hwnd = 0;
      return 0;
    }
    case WM_PAINT:
      paint(h);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erase as done, since paint covers the whole client area itself; erasing first
      // could flicker.
      return 1;
    // Destroys the window without asking. The program learns of it from the Destroyed event.
    case WM_CLOSE:
      sys.destroy(h);
      return 0;
    case WM_SHOWWINDOW:
      trace_window(m.wparam ? "WM_SHOWWINDOW shown" : "WM_SHOWWINDOW hidden", h);
      return 0;
    case WM_SETCURSOR: {
      // Returning 0 leaves the cursor to the system, both on the window's borders and when the
      // system cursor is wanted.
      if ((m.lparam & 0xFFFF) != HTCLIENT || st.system_cursor) return 0;
      auto p = sys.cursor_client(h);
      // The argument is true over the black bars and false over the image. It is also false when
      // the position is unknown.
      sys.set_cursor(p && !on_frame(h, p->first, p->second));
      return 1;
    }
    case WM_SIZING:
      // In integer mode the dragged rectangle is adjusted in place, with the border size supplied
      // because the rectangle covers the whole window.
      if (m.rect && st.settings.mode == display::ScaleMode::Integer) {
        auto [bw, bh] = border(h);
        snap_sizing(m.wparam, *m.rect, bw, bh);
      }
      return 1;
    case WM_DPICHANGED:
      // The suggested rectangle is for a window, so a fullscreen one keeps its own.
      if (!st.fullscreen && m.rect) sys.set_pos(h, *m.rect);
      return 0;
    case WM_SIZE:
      if (m.wparam == SIZE_MINIMIZED) {
        trace_window("WM_SIZE SIZE_MINIMIZED", h);
        // Minimizing counts as losing focus, and the Focus event goes ahead of the Resize event
        // below.
        focus();
      }
      push(Event::resize(std::int32_t(m.lparam & 0xFFFF), std::int32_t((m.lparam >> 16) & 0xFFFF)));
      return 0;
    case WM_SETFOCUS:
      trace_window("WM_SETFOCUS", h);
      set_focused(true);
      return 0;
    case WM_KILLFOCUS:
      trace_window("WM_KILLFOCUS", h);
      set_focused(false);
      return 0;
    case WM_ACTIVATEAPP:
      // Switching programs while Alt is down must not make its later release look like a tap.
      st.alt_tap = false;
      trace_window(m.wparam ? "WM_ACTIVATEAPP active" : "WM_ACTIVATEAPP inactive", h);
      set_focused(m.wparam != 0);
      return 0;
    case WM_KEYUP:
      st.held[scan_of(m)] = false;
      return 0;
    case WM_KEYDOWN: {
      st.held[scan_of(m)] = true;
      std::uint32_t vk = std::uint32_t(m.wparam);
      // Bit 30 of lparam tells that the key was already down, which marks an automatic repeat.
      bool repeat = (m.lparam >> 30) & 1;
      st.alt_tap = false;
      if (vk == VK_F11) {
        // A held F11 acts once; without this it would switch back and forth with each repeat. Ctrl
        // is tested before Shift, so with both down the scale mode changes.
        if (repeat) return 0;
        if (m.keys & KEYS_CTRL) {
          display_key(h, DisplayStep::ScaleMode);
        } else if (m.keys & KEYS_SHIFT) {
          display_key(h, DisplayStep::Sampling);
        } else {
          toggle_fullscreen(h);
        }
        return 0;
      }
      // The code comes from the key's position, its extended bit and its virtual key; modifier and
      // repeat bits are then added on top.
      std::uint32_t code = key_by_position(std::uint32_t((m.lparam >> 16) & 0xFF), (m.lparam >> 24) & 1, vk);
      if (m.keys & KEYS_CTRL) code |= KEY_CTRL;
      if (m.keys & KEYS_SHIFT) code |= KEY_SHIFT;
      if (repeat) code |= KEY_REPEAT;
      push(Event::key(code));
      return 0;
    }
    case WM_CHAR:
      push(Event::character(std::uint32_t(m.wparam & 0xFFFF)));
      return 0;
    case WM_SYSKEYDOWN: {
      st.held[scan_of(m)] = true;
      std::uint32_t vk = std::uint32_t(m.wparam);
      bool repeat = (m.lparam >> 30) & 1;
      // Alt+Enter toggles fullscreen once per press and sends no key event.
      if (vk == VK_RETURN) {
        st.alt_tap = false;
        if (!repeat) toggle_fullscreen(h);
        return 0;
      }
      if (vk == VK_MENU) {
        // Repeats do not arm the tap again. Otherwise Alt held down, then a letter, then more Alt
        // repeats would end as a tap.
        if (!repeat) st.alt_tap = true;
        return 0;
      }
      // Windows sends F10 as a system key even without Alt, so it is passed on as a plain key.
      if (vk == VK_F10) {
        push(Event::key(VK_F10));
        return 0;
      }
      if (vk >= 'A' && vk <= 'Z') {
        st.alt_tap = false;
        push(Event::key(vk | KEY_ALT));
        return 0;
      }
      return 0;
    }
    case WM_SYSKEYUP:
      st.held[scan_of(m)] = false;
      if (m.wparam == VK_MENU) {
        // Alt pressed and released alone is reported on release, because only then is it known
        // that no letter or Enter came between.
        if (st.alt_tap) push(Event::key(VK_MENU | KEY_ALT));
        st.alt_tap = false;
      }
      return 0;
    // Alt with a letter was already queued on WM_SYSKEYDOWN, so its character adds nothing.
    case WM_SYSCHAR:
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return mouse(h, m);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      std::int32_t x = lo16(m.lparam), y = hi16(m.lparam);
      // Middle presses and releases are tested separately and bypass the gate, so a press on the
      // image that ends outside it queues no release.
      if (on_frame(h, x, y)) push(Event::middle(m.message == WM_MBUTTONDOWN, x, y));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      if (!st.wheel) return 0;
      // Wheel positions are in screen coordinates, unlike those of the button messages, and must
      // be converted first. The signed high word of wparam is the turn: 0xFF88 becomes -120.
      auto p = sys.screen_to_client(h, lo16(m.lparam), hi16(m.lparam));
      if (p && on_frame(h, p->first, p->second))
        push(Event::wheel(p->first, p->second, std::int16_t(std::uint16_t((m.wparam >> 16) & 0xFFFF))));
      return 0;
    }
    default:
      return 0;
  }
}

// The source is emptied so that its destructor leaves the window alone.
Window::Window(Window&& o) noexcept : handle(o.handle), open(o.open) {
  o.handle = 0;
  o.open = false;
}

Window& Window::operator=(Window&& o) noexcept {
  // Without this test, self-assignment would destroy the window and then keep its dead handle. Any
  // window held before is dropped first.
  if (this != &o) {
    drop();
    handle = o.handle;
    open = o.open;
    o.handle = 0;
    o.open = false;
  }
  return *this;
}

Window::~Window() { drop(); }

void Window::drop() {
  // Default-made and moved-from windows own nothing.
  if (handle == 0) return;
  // The handle is destroyed only while it is still this thread's current window, which WM_DESTROY
  // ends by clearing hwnd.
  if (open && state().hwnd == handle) {
    trace_window("DestroyWindow", handle);
    system().destroy(handle);
  }
  // Pending messages are handled and the queue is discarded.
  Handle h;
  // The loop also takes WM_QUIT off the queue, where it could otherwise end the first poll of the
  // next window early.
  Message m;
  while (system().peek(h, m) && m.message != WM_QUIT) wnd_proc(h, m);
  state().events.clear();
  open = false;
  handle = 0;
}

// Multiplies the client size by scale and leaves the DPI multiplier at 1. A scale of 2 or more
// also skips the fitting to the monitor.
std::expected<Window, std::string> Window::create(std::string_view title, std::int32_t width,
                                                  std::int32_t height, std::uint32_t scale,
                                                  bool fullscreen) {
  return create_with(title, width, height, scale, 1, fullscreen);
}

// A scale of 1 sends this through the monitor fitting, where the multiplier enlarges the window on
// top of the display's DPI.
std::expected<Window, std::string> Window::create_ui(std::string_view title, std::int32_t width,
                                                     std::int32_t height, std::uint32_t multiplier,
                                                     bool fullscreen) {
  return create_with(title, width, height, 1, multiplier, fullscreen);
}

std::expected<Window, std::string> Window::create_with(std::string_view title, std::int32_t width,
                                                       std::int32_t height, std::uint32_t scale,
                                                       std::uint32_t dpi_multiplier, bool fullscreen) {
  System& sys = system();
  detail::State& st = state();
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
  // Stands in for the frame size in pointer mapping until a frame is presented.
  st.unit = {width, height};
  if (!st.class_registered) {
    if (!sys.register_class()) return std::unexpected(std::string("RegisterClassExW failed"));
    st.class_registered = true;
  }
  WinRect ins = sys.frame_insets();
  // The insets surround an empty client area, so with left -8 and right 8 the frame adds 16 to the
  // width.
  std::int32_t nc_w = ins.right - ins.left, nc_h = ins.bottom - ins.top;
  std::int64_t s = scale == 0 ? 1 : scale;
  auto h = sys.create(title, std::int32_t(width * s + nc_w), std::int32_t(height * s + nc_h));
  if (!h) return std::unexpected(std::string("CreateWindowExW failed"));
  Window w;
  w.handle = *h;
  w.open = true;
  // State outlives windows on the thread, so what belonged to the last one is reset here. Focus
  // starts as true, so the first WM_SETFOCUS queues no event.
  st.hwnd = *h;
  st.invalid = true;
  st.focused = true;
  st.gate = {};
  st.fullscreen.reset();
  bool restored = false;
  // The placement of the last closed window wins over the computed size. It carries its own show
  // state, so show is skipped below.
  if (st.last_place) {
    sys.set_placement(*h, *st.last_place);
    restored = true;
  } else if (scale <= 1) {
    if (auto mon = sys.monitor(*h)) {
      auto [bw, bh] = border(*h);
      std::int32_t work_w = mon->work.width() - bw, work_h = mon->work.height() - bh;
      std::uint32_t dpi = sys.dpi(*h);
      if (dpi == 0) dpi = 96;
      std::int64_t d = std::int64_t(dpi) * (dpi_multiplier == 0 ? 1 : dpi_multiplier);
      std::int64_t cw = width, ch = height;
      if (st.settings.mode == display::ScaleMode::Integer) {
        std::int64_t k = 1;
        // Tries whole multiples from the DPI ratio rounded up. At 144 DPI, (144 + 95) / 96 = 2, so
        // 640x480 becomes 1280x960 if that fits the work area. When no multiple fits, k stays 1.
        for (std::int64_t c = (d + 95) / 96; c >= 2; --c) {
          if (width * c <= work_w && height * c <= work_h) {
            k = c;
            break;
          }
        }
        cw = width * k, ch = height * k;
      } else {
        std::int64_t tw = width * d / 96, th = height * d / 96;
        if (tw > work_w || th > work_h) {
          std::int64_t ww = std::max(work_w, 1), wh = std::max(work_h, 1);
          // Decides which side limits the fit. For 640x480 in 1900x1000, 640 * 1000 is less than
          // 480 * 1900, so height limits: th is 1000 and tw is 640 * 1000 / 480 = 1333.
          if (std::int64_t(width) * wh < std::int64_t(height) * ww) {
            tw = std::max<std::int64_t>(1, std::int64_t(width) * wh / height), th = std::max<std::int64_t>(1, wh);
          } else {
            tw = std::max<std::int64_t>(1, ww), th = std::max<std::int64_t>(1, std::int64_t(height) * ww / width);
          }
        }
        // The client never starts smaller than the frame, even where that exceeds the work area.
        cw = std::max<std::int64_t>(tw, width), ch = std::max<std::int64_t>(th, height);
      }
      WinRect r;
      // Centres the window. One larger than the work area starts at its left or top edge instead
      // of hanging off it.
      r.left = mon->work.left + std::max<std::int32_t>(0, std::int32_t((mon->work.width() - cw - bw) / 2));
      r.top = mon->work.top + std::max<std::int32_t>(0, std::int32_t((mon->work.height() - ch - bh) / 2));
      r.right = r.left + std::int32_t(cw) + bw;
      r.bottom = r.top + std::int32_t(ch) + bh;
      sys.set_pos(*h, r);
    }
  }
  bool full = fullscreen || st.settings.fullscreen;
  trace_window(base::cat("CreateWindowEx ", width, "x", height, " fullscreen=", full), *h);
  if (!restored) {
    sys.show(*h);
    trace_window("ShowWindow SW_SHOW", *h);
  }
  if (full) set_fullscreen(*h, true);
  // Paints now rather than at the first poll.
  detail::update(*h);
  return w;
}

// Handles all waiting messages, paints if needed and hands over the events queued since the last
// poll. With wait set it first blocks, but not on a closed window, for which no message may come.
std::vector<Event> Window::poll_events(bool wait) {
  System& sys = system();
  if (wait && open) sys.wait();
  Handle h;
  Message m;
  while (sys.peek(h, m)) {
    if (m.message == WM_QUIT) break;
    wnd_proc(h, m);
  }
  // The system paints an invalid window once the queue is empty.
  if (open) detail::update(handle);
  std::vector<Event> out = std::move(state().events);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  state().events.clear();
  // Only open is cleared. The handle stays, so the destructor still drains the queue.
  for (const Event& e : out)
    if (e.tag == Event::Destroyed) open = false;
  return out;
}

// The result may be empty when the time runs out.
std::vector<Event> Window::poll_events_within(std::uint32_t ms) {
  if (open) system().wait_for(ms);
  return poll_events(false);
}

// When on, WM_SETCURSOR is left to the system over the image too.
void Window::set_system_cursor(bool on) { state().system_cursor = on; }

void Window::set_title(std::string_view text) {
  if (open) system().set_title(handle, text);
}

// open stays true until poll_events meets the Destroyed event, so keep polling after this call.
void Window::close() {
  if (!open) return;
  trace_window("DestroyWindow", handle);
  system().destroy(handle);
}

void Window::trace_transition(std::string_view name) { trace_window(base::cat("transition=", name), handle); }

void Window::enable_wheel() { state().wheel = true; }

namespace {

// The region to show: the requested view when it fits and is not the whole frame.
display::Rect region(std::int32_t w, std::int32_t h, bool& view) {
  // The request is used up by one frame, whether or not it fits. The sums are widened to 64 bits
  // so that large offsets cannot overflow and pass the test.
  std::optional<display::Rect> v = state().view;
  state().view.reset();
  view = false;
  if (v && v->x >= 0 && v->y >= 0 && v->w > 0 && v->h > 0 && std::int64_t(v->x) + v->w <= w &&
      std::int64_t(v->y) + v->h <= h && !(v->w == w && v->h == h)) {
    view = true;
    return *v;
  }
  return {0, 0, w, h};
}

// The new generation makes paint scale again even when the sizes are the same. A closed window
// keeps the frame but draws nothing.
void changed(const Window& win) {
  detail::State& st = state();
  st.frame_gen += 1;
  if (win.open) {
    detail::invalidate(win.handle);
    detail::update(win.handle);
  }
}

}  // namespace

bool Window::present_px(std::span<const std::uint32_t> pixels, std::int32_t w, std::int32_t h) {
  // The copies below trust this count, so a mismatch stops the program.
  if (w < 0 || h < 0 || pixels.size() != std::size_t(w) * std::size_t(h)) base::fatal("frame size");
  bool view = false;
  display::Rect r = region(w, h, view);
  Frame& f = state().frame;
  const std::size_t rw = std::size_t(r.w);
  // The origin is compared as well: equal pixels from another part of the frame still change how
  // pointer positions map.
  if (f.width == r.w && f.height == r.h && f.x == r.x && f.y == r.y && f.view == view &&
      f.pixels.size() == rw * std::size_t(r.h)) {
    // Rows are compared one by one because the source row is w pixels long and the stored one rw.
    // With a view at (10, 5) in a 640-wide frame, the first row starts at pixel 5 * 640 + 10 =
    // 3210.
    bool same = true;
    for (std::int32_t row = 0; row < r.h && same; ++row)
      same = std::memcmp(&pixels[std::size_t(r.y + row) * w + r.x], &f.pixels[row * rw], rw * 4) == 0;
    if (same) return false;
  }
  f.pixels.resize(rw * std::size_t(r.h));
  for (std::int32_t row = 0; row < r.h; ++row)
    std::memcpy(&f.pixels[row * rw], &pixels[std::size_t(r.y + row) * w + r.x], rw * 4);
  f.width = r.w, f.height = r.h, f.x = r.x, f.y = r.y, f.view = view;
  changed(*this);
  return true;
}

// A whole frame is moved in without copying, while a view is cut into a buffer of its own. No
// comparison is made, so it repaints even for equal pixels.
void Window::present(std::vector<std::uint32_t> pixels, std::int32_t w, std::int32_t h) {
  if (w < 0 || h < 0 || pixels.size() != std::size_t(w) * std::size_t(h)) base::fatal("frame size");
  bool view = false;
  display::Rect r = region(w, h, view);
  Frame& f = state().frame;
  if (view) {
    std::vector<std::uint32_t> cut(std::size_t(r.w) * std::size_t(r.h));
    for (std::int32_t row = 0; row < r.h; ++row)
      std::memcpy(&cut[std::size_t(row) * r.w], &pixels[std::size_t(r.y + row) * w + r.x], std::size_t(r.w) * 4);
    f.pixels = std::move(cut);
  } else {
    f.pixels = std::move(pixels);
  }
  f.width = r.w, f.height = r.h, f.x = r.x, f.y = r.y, f.view = view;
  changed(*this);
}

// Call before presenting; the request covers the next frame alone.
void Window::set_view(std::optional<display::Rect> view) { state().view = view; }

// Brings fullscreen in line with the settings, then drops the old frame and any pending view. An
// open window shows black until the next frame is presented.
void Window::set_frame_size(std::int32_t w, std::int32_t h) {
  detail::State& st = state();
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  st.unit = {w, h};
  if (open && st.settings.fullscreen != st.fullscreen.has_value()) set_fullscreen(handle, st.settings.fullscreen);
  st.view.reset();
  st.frame = Frame{};
  trace_window(base::cat("set_frame_size ", w, "x", h), handle);
  changed(*this);
}

namespace {

// The image rectangle and the region it shows, for a client size.
struct Placed {
  display::Rect image;
  std::int32_t w, h, x0, y0;
};

// With no frame, the unit size is laid out instead, so pointer mapping works before the first
// present. Sizes below 1 are raised to 1 for the layout.
Placed place(std::int32_t cw, std::int32_t ch) {
  const detail::State& st = state();
  const Frame& f = st.frame;
  bool empty = f.width <= 0 || f.height <= 0;
  std::int32_t w = empty ? st.unit.first : f.width, h = empty ? st.unit.second : f.height;
  bool view = !empty && f.view;
  std::int32_t x0 = empty ? 0 : f.x, y0 = empty ? 0 : f.y;
  cw = std::max(cw, 1), ch = std::max(ch, 1);
  display::Rect r = view ? display::view_layout(cw, ch, std::max(w, 1), std::max(h, 1), st.settings.mode)
                         : display::layout(cw, ch, std::max(w, 1), std::max(h, 1), st.settings.mode);
  return {r, w, h, x0, y0};
}

}  // namespace

// An unknown client size is taken as 0x0, which place raises to 1x1.
bool on_frame(Handle h, std::int32_t x, std::int32_t y) {
  auto size = system().client_size(h).value_or(std::pair{0, 0});
  return display::inside(place(size.first, size.second).image, x, y);
}

// Adds the view's origin, so the result is in the coordinates of the full frame even when only
// part of it is shown.
display::Point Window::to_frame(std::int32_t x, std::int32_t y) const {
  std::pair<std::int32_t, std::int32_t> size{0, 0};
  if (open) size = system().client_size(handle).value_or(size);
  Placed p = place(size.first, size.second);
  return display::view_to_frame(p.image, p.w, p.h, p.x0, p.y0, x, y);
}

// Empty when the window is closed, not in front, or the cursor position is unavailable.
std::optional<display::Point> Window::cursor_frame_pos() const {
  if (!open || !system().foreground(handle)) return std::nullopt;
  auto c = system().cursor_client(handle);
  if (!c) return std::nullopt;
  return to_frame(c->first, c->second);
}

void message_box(std::string_view caption, std::string_view text) {
  trace_window("MessageBoxW begin (owner=NULL)", 0);
  system().message_box(caption, text);
  trace_window("MessageBoxW end (owner=NULL)", 0);
}

// Scan codes beyond the table read as not held.
bool key_held(std::uint32_t scan) { return scan < state().held.size() && state().held[scan]; }

// Wraps to 0 after about 49.7 days. Unsigned subtraction of two readings still gives the right
// interval across one wrap.
std::uint32_t tick_count() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return std::uint32_t(ms.count());
}

void sleep_ms(std::uint32_t n) { std::this_thread::sleep_for(std::chrono::milliseconds(n)); }

}  // namespace platform::win32
