/*
 * Implements the window layer's system interface on a single SDL window and presents SDL's events
 * as Win32-style messages. wait() sleeps until SDL has an event, and peek() translates events into
 * a queue and hands out one message per call, while a few, such as WM_SIZE and WM_DESTROY, go
 * straight to wnd_proc. Painting runs from begin_paint() through blit() and black() to end_paint()
 * on one surface held between them. Window rectangles passed in and out include the borders, which
 * SDL's own leave out. The free functions wrap message-box text and register the factories.
 */
#include "platform/sdl/system.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "platform/sdl/api.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/keymap.hpp"

namespace platform::sdl {
namespace {

using win32::Handle;
using win32::Message;
using win32::WinRect;

// Owns at most one window, whose handle is the SDL_Window pointer itself. Methods that check
// through mine() treat any other handle as no window. The destructor gives back the video
// subsystem that make() started.
class System final : public win32::System {
 public:
  ~System() override {
    if (win_) api::sdl().DestroyWindow(win_);
    api::sdl().QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::string_view name() const override { return "sdl"; }
  bool register_class() override { return true; }
  // Decorations are the window manager's; their size is known once a window exists.
  WinRect frame_insets() override { return {}; }

  std::optional<Handle> create(std::string_view title, std::int32_t w, std::int32_t h) override {
    if (win_) destroy(handle());
    std::string t(title);
    win_ = api::sdl().CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 1),
                            std::max(h, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!win_) return std::nullopt;
    // SDL makes the window's framebuffer on first use and may make the
    // window again for it, at its first place: made now, so that the place
    // given later holds.
    api::sdl().GetWindowSurface(win_);
    popup_ = false;
    quit_ = false;
    buttons_ = 0;
    // The starting size counts as already reported, so WM_SIZE comes only once the size differs
    // from it.
    reported_ = client();
    normal_ = *window_rect(handle());
    return handle();
  }

  void destroy(Handle h) override {
    if (!mine(h)) return;
    // WM_DESTROY is handled while the window still exists. Messages queued up to then are dropped
    // below, but quit_ is kept, so a post_quit() made by the handler still reaches peek().
    Message m{win32::WM_DESTROY, 0, 0, nullptr, 0};
    win32::wnd_proc(h, m);
    api::sdl().DestroyWindow(win_);
    win_ = nullptr;
    pending_.clear();
  }

  void show(Handle h) override {
    if (!mine(h) || (api::sdl().GetWindowFlags(win_) & SDL_WINDOW_SHOWN)) return;
    api::sdl().ShowWindow(win_);
    Message m{win32::WM_SHOWWINDOW, 1, 0, nullptr, 0};
    win32::wnd_proc(h, m);
  }

  void set_title(Handle h, std::string_view text) override {
    if (!mine(h)) return;
    std::string t(text);
    api::sdl().SetWindowTitle(win_, t.c_str());
  }

  std::optional<std::pair<std::int32_t, std::int32_t>> client_size(Handle h) override {
    if (!mine(h)) return std::nullopt;
    return client();
  }

  std::optional<WinRect> window_rect(Handle h) override {
    if (!mine(h)) return std::nullopt;
    int x = 0, y = 0, w = 0, hh = 0, top = 0, left = 0, bottom = 0, right = 0;
    api::sdl().GetWindowPosition(win_, &x, &y);
    api::sdl().GetWindowSize(win_, &w, &hh);
    // When the borders can't be read, the outer rectangle equals the client area. Otherwise a
    // client area at (100, 130) of 800 by 600, with borders of 30 on top and 1 elsewhere, gives
    // 99, 100, 901, 731.
    if (api::sdl().GetWindowBordersSize(win_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    return WinRect{x - left, y - top, x + w + right, y + hh + bottom};
  }

  std::optional<win32::Placement> get_placement(Handle h) override {
    if (!mine(h)) return std::nullopt;
    // Refreshes normal_ if the window is in its normal state now; otherwise the last normal
    // rectangle goes out with the current state.
    track_normal();
    std::uint32_t f = api::sdl().GetWindowFlags(win_);
    std::uint32_t show = (f & SDL_WINDOW_MINIMIZED)   ? win32::SW_MINIMIZED
                         : (f & SDL_WINDOW_MAXIMIZED) ? win32::SW_MAXIMIZED
                                                      : win32::SW_NORMAL;
    return win32::Placement{show, normal_};
  }

  void set_placement(Handle h, const win32::Placement& p) override {
    if (!mine(h)) return;
    // Position and size are meant for the restored window, so this comes first. normal_ is then
    // recorded by hand, because track_normal() skips a window that is maximized again below. A
    // minimized placement is shown as normal.
    api::sdl().RestoreWindow(win_);
    move(p.normal);
    normal_ = p.normal;
    api::sdl().ShowWindow(win_);
    if (p.show == win32::SW_MAXIMIZED) api::sdl().MaximizeWindow(win_);
    report_size();
  }

  std::optional<win32::MonitorInfo> monitor(Handle h) override {
    if (!mine(h)) return std::nullopt;
    int i = api::sdl().GetWindowDisplayIndex(win_);
    SDL_Rect m, w;
    if (i < 0 || api::sdl().GetDisplayBounds(i, &m) != 0 || api::sdl().GetDisplayUsableBounds(i, &w) != 0) return std::nullopt;
    // Origin and size become edges: a 1920 by 1080 display to the right of an equal one gives
    // 1920, 0, 3840, 1080.
    return win32::MonitorInfo{{m.x, m.y, m.x + m.w, m.y + m.h}, {w.x, w.y, w.x + w.w, w.y + w.h}};
  }

  // SDL reports the screen's physical density, not the desktop's scale: 96.
  std::uint32_t dpi(Handle) override { return 0; }

  void set_pos(Handle h, const WinRect& outer) override {
    if (!mine(h)) return;
    move(outer);
    report_size();
  }

  // Full screen is a borderless window over the whole monitor, placed by
  // set_pos as on the system the window layer was made for. The system's
  // own full-screen state needs a window manager to size the window: without
  // one (a bare X server) the window kept its size while SDL drew for the
  // whole screen, so only a corner of the picture showed.
  void set_popup(Handle h, bool on, const WinRect&) override {
    if (!mine(h)) return;
    if (on) {
      // The normal rectangle is taken before popup_ is set, since track_normal() changes nothing
      // from then on. Restoring drops a maximized state, so that set_pos() can size the window.
      track_normal();
      api::sdl().RestoreWindow(win_);
    }
    api::sdl().SetWindowBordered(win_, on ? SDL_FALSE : SDL_TRUE);
    popup_ = on;
    if (on) api::sdl().RaiseWindow(win_);
    report_size();
  }

  // Over the window, the pointer of its own motion events: the X backend
  // renews its global position only on raw input, so a pointer moved by a
  // warp (as remote-control tools move it) left that position behind.
  std::optional<std::pair<std::int32_t, std::int32_t>> cursor_client(Handle h) override {
    if (!mine(h)) return std::nullopt;
    if (api::sdl().GetMouseFocus() == win_) {
      int x = 0, y = 0;
      api::sdl().GetMouseState(&x, &y);
      return std::pair{x, y};
    }
    int gx = 0, gy = 0;
    api::sdl().GetGlobalMouseState(&gx, &gy);
    return screen_to_client(h, gx, gy);
  }

  std::optional<std::pair<std::int32_t, std::int32_t>> screen_to_client(Handle h, std::int32_t x,
                                                                      std::int32_t y) override {
    if (!mine(h)) return std::nullopt;
    int wx = 0, wy = 0;
    api::sdl().GetWindowPosition(win_, &wx, &wy);
    // SDL's window position is the client area's corner, so borders play no part: with the window
    // at (100, 130), screen point (150, 150) becomes (50, 20).
    return std::pair{x - wx, y - wy};
  }

  void set_cursor(bool arrow) override { api::sdl().ShowCursor(arrow ? SDL_ENABLE : SDL_DISABLE); }

  bool foreground(Handle h) override {
    return mine(h) && (api::sdl().GetWindowFlags(win_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  void capture(Handle h, bool on) override {
    if (mine(h)) api::sdl().CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
  }

  void wait() override {
    // A null event leaves what arrived in SDL's queue for peek() to fetch. With translated
    // messages still pending there must be no sleep.
    if (pending_.empty()) api::sdl().WaitEvent(nullptr);
  }

  void wait_for(std::uint32_t ms) override {
    // The cap keeps the conversion to int positive: 0xFFFFFFFF would turn into -1, which SDL takes
    // as waiting without limit.
    if (pending_.empty() && !quit_) api::sdl().WaitEventTimeout(nullptr, int(std::min<std::uint32_t>(ms, 1u << 30)));
  }

  // One SDL event can give several messages or none, so polling goes on until something is queued.
  // Translating may also call wnd_proc directly, through report_size().
  bool peek(Handle& h, Message& m) override {
    SDL_Event e;
    while (pending_.empty() && api::sdl().PollEvent(&e)) translate(e);
    if (pending_.empty()) {
      // WM_QUIT comes once, with a zero handle, and only after queued messages and SDL events have
      // run out.
      if (!quit_) return false;
      quit_ = false;
      h = 0;
      m = Message{win32::WM_QUIT, 0, 0, nullptr, 0};
      return true;
    }
    h = handle();
    m = pending_.front();
    pending_.pop_front();
    return true;
  }

  void post_quit() override { quit_ = true; }

  std::pair<std::int32_t, std::int32_t> begin_paint(Handle h) override {
    // Fetched anew for each paint, as SDL invalidates the surface when the window is resized. It
    // is null for a foreign handle, which makes blit(), black() and end_paint() draw nothing.
    surface_ = mine(h) ? api::sdl().GetWindowSurface(win_) : nullptr;
    if (!surface_) return {0, 0};
    return {surface_->w, surface_->h};
  }

  void blit(Handle, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
            const std::uint32_t* pixels) override {
    if (!surface_ || w <= 0 || h <= 0) return;
    // Wraps the caller's pixels without copying: rows are w * 4 bytes with no gap, each pixel
    // 0x00RRGGBB with the top byte ignored. The const_cast holds because the source surface is
    // only read.
    SDL_Surface* src = api::sdl().CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), w, h, 32, w * 4,
                                                          SDL_PIXELFORMAT_RGB888);
    if (!src) return;
    SDL_Rect to{x, y, w, h};
    api::sdl().UpperBlit(src, nullptr, surface_, &to);
    api::sdl().FreeSurface(src);
  }

  void black(Handle, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    if (!surface_ || w <= 0 || h <= 0) return;
    SDL_Rect r{x, y, w, h};
    api::sdl().FillRect(surface_, &r, api::sdl().MapRGB(surface_->format, 0, 0, 0));
  }

  void end_paint(Handle) override {
    if (surface_) api::sdl().UpdateWindowSurface(win_);
    surface_ = nullptr;
  }

  void message_box(std::string_view caption, std::string_view text) override {
    SDL_Rect screen{0, 0, 0, 0};
    if (api::sdl().GetDisplayBounds(0, &screen) != 0) screen.w = 0;
    std::string c(caption), t = wrap_lines(text, box_columns(screen.w));
    if (api::sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, c.c_str(), t.c_str(), nullptr) != 0)
      std::fprintf(stderr, "%s: %s\n", c.c_str(), t.c_str());
  }

 private:
  SDL_Window* win_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::deque<Message> pending_;
  bool quit_ = false;
  bool popup_ = false;
  // MK_LBUTTON and MK_RBUTTON bits of the buttons held down; the middle button is not kept.
  std::uint64_t buttons_ = 0;
  // Client size the window layer last heard of, (0, 0) while minimized.
  std::pair<std::int32_t, std::int32_t> reported_{0, 0};
  // Outer rectangle of the last normal state, which get_placement() reports while the window is
  // minimized, maximized or a popup.
  WinRect normal_;

  Handle handle() const { return reinterpret_cast<Handle>(win_); }
  bool mine(Handle h) const { return win_ && h == handle(); }

  std::pair<std::int32_t, std::int32_t> client() const {
    if (api::sdl().GetWindowFlags(win_) & SDL_WINDOW_MINIMIZED) return {0, 0};
    int w = 0, h = 0;
    api::sdl().GetWindowSize(win_, &w, &h);
    return {w, h};
  }

  void track_normal() {
    std::uint32_t f = api::sdl().GetWindowFlags(win_);
    if (!popup_ && !(f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
      normal_ = *window_rect(handle());
  }

  // Inverse of window_rect(): the outer rectangle 99, 100, 901, 731 with borders of 30 on top and
  // 1 elsewhere sets position (100, 130) and size 800 by 600. Sizes are held to at least 1.
  void move(const WinRect& outer) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (api::sdl().GetWindowBordersSize(win_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    api::sdl().SetWindowPosition(win_, outer.left + left, outer.top + top);
    api::sdl().SetWindowSize(win_, std::max(1, outer.width() - left - right), std::max(1, outer.height() - top - bottom));
  }

  // A new client size reaches the window layer once, as WM_SIZE and a repaint.
  void report_size() {
    auto now = client();
    if (now == reported_) return;
    // Stored before wnd_proc runs, so a handler that ends up here again finds nothing new and the
    // recursion stops.
    reported_ = now;
    bool minimized = api::sdl().GetWindowFlags(win_) & SDL_WINDOW_MINIMIZED;
    Message m{win32::WM_SIZE, minimized ? win32::SIZE_MINIMIZED : 0, win32::point_param(now.first, now.second),
              nullptr, 0};
    win32::wnd_proc(handle(), m);
    // Queued, while WM_SIZE is sent at once, so the repaint follows when the layer already knows
    // the new size.
    Message p{win32::WM_PAINT, 0, 0, nullptr, 0};
    pending_.push_back(p);
  }

  void post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam, std::uint8_t keys = 0) {
    pending_.push_back(Message{message, wparam, lparam, nullptr, keys});
  }

  std::uint64_t mk(std::uint16_t mod) const {
    return buttons_ | ((mod & KMOD_SHIFT) ? win32::MK_SHIFT : 0) | ((mod & KMOD_CTRL) ? win32::MK_CONTROL : 0);
  }

  void translate(const SDL_Event& e) {
    if (!win_) return;
    std::uint32_t id = api::sdl().GetWindowID(win_);
    switch (e.type) {
      case SDL_WINDOWEVENT:
        if (e.window.windowID != id) return;
        switch (e.window.event) {
          case SDL_WINDOWEVENT_EXPOSED: post(win32::WM_PAINT, 0, 0); break;
          case SDL_WINDOWEVENT_HIDDEN: post(win32::WM_SHOWWINDOW, 0, 0); break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED: report_size(); break;
          case SDL_WINDOWEVENT_MOVED: track_normal(); break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            post(win32::WM_ACTIVATEAPP, 1, 0);
            post(win32::WM_SETFOCUS, 0, 0);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            post(win32::WM_KILLFOCUS, 0, 0);
            post(win32::WM_ACTIVATEAPP, 0, 0);
            break;
          case SDL_WINDOWEVENT_CLOSE: post(win32::WM_CLOSE, 0, 0); break;
          default: break;
        }
        return;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.windowID != id) return;
        std::uint32_t usage = e.key.keysym.scancode;
        auto [scan, ext] = set1_scan(usage);
        std::uint32_t vk = virtual_key(usage, e.key.keysym.sym);
        std::uint16_t mod = e.key.keysym.mod;
        bool ctrl = mod & KMOD_CTRL, shift = mod & KMOD_SHIFT, alt = mod & KMOD_ALT;
        // SDL's modifier state no longer holds Alt when its own release arrives, yet that release
        // has to count as a system key.
        if (vk == 0x12) alt = true;
        // Ctrl with Alt makes an ordinary key; F10 is a system key even alone.
        bool sys_key = (alt && !ctrl) || vk == win32::VK_F10;
        // Bit 0 is a repeat count of 1, bits 16 up hold the scan code, bit 24 the extended flag
        // and bit 30 whether the key was already down: the right arrow (77, extended) gives
        // 0x014D0001 when pressed and 0xC14D0001 when released.
        std::int64_t data = 1 | std::int64_t(scan) << 16 | std::int64_t(ext) << 24 |
                            std::int64_t(e.key.repeat ? 1 : 0) << 30;
        std::uint8_t keys = std::uint8_t((ctrl ? win32::KEYS_CTRL : 0) | (shift ? win32::KEYS_SHIFT : 0));
        if (e.type == SDL_KEYUP) {
          std::int64_t up = data | std::int64_t(3) << 30;
          if (vk == 0x12 && !ctrl) post(win32::WM_SYSKEYUP, vk, up, keys);
          else post(sys_key ? win32::WM_SYSKEYUP : win32::WM_KEYUP, vk, up, keys);
          return;
        }
        if (vk == 0) return;
        post(sys_key ? win32::WM_SYSKEYDOWN : win32::WM_KEYDOWN, vk, data, keys);
        // The characters the system's translation gives for these keys.
        if (!sys_key && (vk == 0x0D || vk == 0x08 || vk == 0x09 || vk == 0x1B)) post(win32::WM_CHAR, vk, data);
        return;
      }
      case SDL_TEXTINPUT: {
        if (e.text.windowID != id) return;
        std::uint16_t mod = api::sdl().GetModState();
        std::uint32_t msg = (mod & KMOD_ALT) && !(mod & KMOD_CTRL) ? win32::WM_SYSCHAR : win32::WM_CHAR;
        for (std::uint16_t u : utf16(e.text.text)) post(msg, u, 0);
        return;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.windowID != id) return;
        post(win32::WM_SETCURSOR, 0, win32::HTCLIENT);
        post(win32::WM_MOUSEMOVE, mk(api::sdl().GetModState()), win32::point_param(e.motion.x, e.motion.y));
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.windowID != id) return;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        std::uint64_t bit = e.button.button == SDL_BUTTON_LEFT    ? win32::MK_LBUTTON
                            : e.button.button == SDL_BUTTON_RIGHT ? win32::MK_RBUTTON
                                                                  : 0;
        // Updated before mk() reads it, so a left press carries MK_LBUTTON and its release does
        // not.
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        std::uint32_t msg = 0;
        if (e.button.button == SDL_BUTTON_LEFT) msg = down ? win32::WM_LBUTTONDOWN : win32::WM_LBUTTONUP;
        if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? win32::WM_RBUTTONDOWN : win32::WM_RBUTTONUP;
        if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? win32::WM_MBUTTONDOWN : win32::WM_MBUTTONUP;
        if (msg) post(msg, mk(api::sdl().GetModState()), win32::point_param(e.button.x, e.button.y));
        return;
      }
      case SDL_MOUSEWHEEL: {
        if (e.wheel.windowID != id) return;
        std::int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (notches == 0) return;
        int gx = 0, gy = 0;
        api::sdl().GetGlobalMouseState(&gx, &gy);
        // The high word holds 120 per notch: one notch back is -120, or 0xFF88, giving 0xFF880000
        // before the mk() bits. The casts through 16 bits keep the sign out of the bits above.
        std::uint64_t w = std::uint64_t(std::uint16_t(std::int16_t(notches * 120))) << 16 | mk(api::sdl().GetModState());
        post(win32::WM_MOUSEWHEEL, w, win32::point_param(gx, gy));
        return;
      }
      default: return;
    }
  }

  static std::vector<std::uint16_t> utf16(const char* s) {
    std::vector<std::uint16_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
      // Stands for a byte that starts no valid sequence: it gives U+FFFD and one byte is skipped.
      // The tests below stop at the first byte that is not a continuation, so the closing NUL is
      // not passed.
      std::uint32_t cp = 0xFFFD;
      int len = 1;
      if (*p < 0x80) {
        cp = *p;
      } else if ((*p >> 5) == 6 && (p[1] & 0xC0) == 0x80) {
        cp = (std::uint32_t(*p & 0x1F) << 6) | (p[1] & 0x3F), len = 2;
      } else if ((*p >> 4) == 14 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80) {
        cp = (std::uint32_t(*p & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F), len = 3;
      } else if ((*p >> 3) == 30 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80 && (p[3] & 0xC0) == 0x80) {
        cp = (std::uint32_t(*p & 0x07) << 18) | (std::uint32_t(p[1] & 0x3F) << 12) |
             (std::uint32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F),
        len = 4;
      }
      p += len;
      // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      if (cp >= 0x10000 && cp <= 0x10FFFF) {
        cp -= 0x10000;
        out.push_back(std::uint16_t(0xD800 | (cp >> 10)));
        out.push_back(std::uint16_t(0xDC00 | (cp & 0x3FF)));
      } else {
        out.push_back(std::uint16_t(cp > 0xFFFF ? 0xFFFD : cp));
      }
    }
    return out;
  }
};

}  // namespace

std::string wrap_lines(std::string_view text, std::size_t columns) {
  columns = std::max<std::size_t>(columns, 1);
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Testing start as well keeps an empty first line, after which out is still empty.
    if (!out.empty() || start > 0) out += '\n';
    while (line.size() > columns) {
      // The search includes index columns, so a word ending exactly at the limit fits: "aaa bbb
      // ccc" at 7 gives "aaa bbb" and "ccc". Without a blank past index 0 the word itself is cut
      // at columns, which is at least 1, so each pass shortens the line.
      std::size_t cut = line.rfind(' ', columns);
      const bool at_blank = cut != std::string_view::npos && cut > 0;
      if (!at_blank) cut = columns;
      std::string_view head = line.substr(0, cut);
      while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
      out.append(head);
      out += '\n';
      line.remove_prefix(at_blank ? cut + 1 : cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    out.append(line);
    start = end + 1;
  }
  return out;
}

std::size_t box_columns(int screen_w) {
  // SDL's own box on X11: about 7.5 pixels a character and 40 pixels of
  // border and padding.
  constexpr int FRAME_W = 640, CHAR_W = 8, PADDING = 40;
  const int w = screen_w > 0 ? std::min(screen_w, FRAME_W) : FRAME_W;
  // Screens of 640 pixels or more, or of unknown width, give (640 - 40) / 8 = 75 columns, 320
  // pixels give 35, and very narrow ones are held at 10.
  return static_cast<std::size_t>(std::max(w - PADDING, CHAR_W * 10) / CHAR_W);
}

std::unique_ptr<win32::System> make() {
  if (!api::load()) return nullptr;
  // SDL reads the signal-handler hint while it initialises, so it is set before InitSubSystem.
  api::sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  api::sdl().SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (api::sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<System>();
}

// Only registers the factories; the library is loaded when make() or the audio output's open()
// runs.
void install() {
  win32::set_sdl_factory(&make);
  audio::device::set_sdl_output(&make_audio);
}

}  // namespace platform::sdl
