/*
 * Simulates a single window in memory. Size changes and lifecycle events call wnd_proc directly,
 * while posted messages wait in a queue until peek() takes them. Moves and resizes go through
 * place(), which compares client() before and after to decide whether WM_SIZE is due. Methods that
 * look a handle up with find() do nothing or return nullopt when it is not the current window's.
 * begin_paint() sizes the image that blit() and black() then clip against, so it has to come
 * first.
 */
#include "platform/headless/system.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace platform::headless {

using win32::wnd_proc;

System::Win* System::find(Handle h) { return window_ && window_->handle == h ? &*window_ : nullptr; }

std::optional<std::pair<std::int32_t, std::int32_t>> System::client() const {
  if (!window_) return std::nullopt;
  if (window_->show == win32::SW_MINIMIZED) return std::pair{0, 0};
  if (popup) return std::pair{window_->rect.width(), window_->rect.height()};
  // Left and top insets are negative, so each difference is the whole frame: with the defaults 16
  // by 39, an outer 816x639 gives a client of 800x600.
  return std::pair{std::max(0, window_->rect.width() - (insets.right - insets.left)),
                   std::max(0, window_->rect.height() - (insets.bottom - insets.top))};
}

std::optional<WinRect> System::outer() const {
  if (!window_) return std::nullopt;
  return window_->rect;
}

void System::place(Win& w, const WinRect& outer) {
  auto before = client();
  w.rect = outer;
  // Maximised and popup rectangles are not recorded, so restore() can return to the last framed
  // one.
  if (w.show == win32::SW_NORMAL && !popup) w.normal = outer;
  auto after = client();
  // A plain move leaves the client size alone and sends nothing.
  if (after != before) {
    Message m{win32::WM_SIZE, w.show == win32::SW_MINIMIZED ? win32::SIZE_MINIMIZED : 0,
              win32::point_param(after->first, after->second), nullptr, 0};
    // Width in the low word, height in the high word: 800x600 becomes 0x02580320.
    m.lparam = std::int64_t((std::uint32_t(std::uint16_t(after->second)) << 16) | std::uint16_t(after->first));
    wnd_proc(w.handle, m);
  }
}

// The handle is stored with the message so that destroy() can drop what was queued for its window.
void System::post(const Message& m) { queue_.emplace_back(current(), m); }

void System::post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam, std::uint8_t keys) {
  post(Message{message, wparam, lparam, nullptr, keys});
}

void System::resize_client(std::int32_t w, std::int32_t h) {
  if (!window_) return;
  window_->show = win32::SW_NORMAL;
  WinRect r = window_->rect;
  r.right = r.left + w + (insets.right - insets.left);
  r.bottom = r.top + h + (insets.bottom - insets.top);
  place(*window_, r);
}

void System::minimize() {
  if (!window_ || window_->show == win32::SW_MINIMIZED) return;
  window_->show = win32::SW_MINIMIZED;
  // Sent from here because the rectangle does not change; client() reports 0x0 from the show state
  // alone.
  Message m{win32::WM_SIZE, win32::SIZE_MINIMIZED, 0, nullptr, 0};
  wnd_proc(window_->handle, m);
}

void System::maximize() {
  if (!window_) return;
  window_->show = win32::SW_MAXIMIZED;
  // The frame hangs outside the work area so that the client fills it: the defaults give -8,-31 to
  // 1928,1048, a client of 1920x1040.
  place(*window_, WinRect{work_rect.left + insets.left, work_rect.top + insets.top,
                          work_rect.right + insets.right, work_rect.bottom + insets.bottom});
}

void System::restore() {
  if (!window_) return;
  window_->show = win32::SW_NORMAL;
  place(*window_, window_->normal);
}

std::optional<Handle> System::create(std::string_view t, std::int32_t outer_w, std::int32_t outer_h) {
  if (fail_create) return std::nullopt;
  // Only one window exists at a time; the old one gets its WM_DESTROY before the new one takes its
  // place.
  if (window_) destroy(window_->handle);
  Win w;
  w.handle = next_++;
  w.rect = {100, 100, 100 + outer_w, 100 + outer_h};
  w.normal = w.rect;
  window_ = w;
  title = std::string(t);
  popup = false;
  // A quit still pending from before must not end the new window's message loop.
  quit_ = false;
  screen.clear();
  screen_w = screen_h = 0;
  return w.handle;
}

void System::destroy(Handle h) {
  if (!find(h)) return;
  Message m{win32::WM_DESTROY, 0, 0, nullptr, 0};
  // Called while the window still exists, so the handler can query it. The queue is purged
  // afterwards, which also removes messages posted during the call.
  wnd_proc(h, m);
  window_.reset();
  std::erase_if(queue_, [h](const auto& e) { return e.first == h; });
}

void System::show(Handle h) {
  Win* w = find(h);
  // WM_SHOWWINDOW goes out just once per window, however often this is called.
  if (!w || w->visible) return;
  w->visible = true;
  Message m{win32::WM_SHOWWINDOW, 1, 0, nullptr, 0};
  wnd_proc(h, m);
}

void System::set_title(Handle h, std::string_view text) {
  if (find(h)) title = std::string(text);
}

std::optional<std::pair<std::int32_t, std::int32_t>> System::client_size(Handle h) {
  if (!find(h)) return std::nullopt;
  return client();
}

std::optional<WinRect> System::window_rect(Handle h) {
  if (!find(h)) return std::nullopt;
  return window_->rect;
}

std::optional<win32::Placement> System::get_placement(Handle h) {
  Win* w = find(h);
  if (!w || fail_placement) return std::nullopt;
  return win32::Placement{w->show, w->normal};
}

void System::set_placement(Handle h, const win32::Placement& p) {
  Win* w = find(h);
  if (!w) return;
  // Stored before place(), which leaves it alone when the window is maximised.
  w->normal = p.normal;
  w->show = p.show;
  if (p.show == win32::SW_MAXIMIZED) {
    place(*w, WinRect{work_rect.left + insets.left, work_rect.top + insets.top, work_rect.right + insets.right,
                      work_rect.bottom + insets.bottom});
  } else {
    place(*w, p.normal);
  }
  show(h);
}

std::optional<win32::MonitorInfo> System::monitor(Handle h) {
  if (!find(h) || fail_monitor) return std::nullopt;
  return win32::MonitorInfo{monitor_rect, work_rect};
}

std::uint32_t System::dpi(Handle) { return dpi_value; }

void System::set_pos(Handle h, const WinRect& outer) {
  if (Win* w = find(h)) place(*w, outer);
}

// Leaves the rectangle as it is; set_pos() does the moving.
void System::set_popup(Handle h, bool on, const WinRect&) {
  if (!find(h)) return;
  if (on && window_->show != win32::SW_NORMAL) window_->show = win32::SW_NORMAL;
  popup = on;
}

std::optional<std::pair<std::int32_t, std::int32_t>> System::cursor_client(Handle h) {
  if (!find(h)) return std::nullopt;
  return cursor;
}

std::optional<std::pair<std::int32_t, std::int32_t>> System::screen_to_client(Handle h, std::int32_t x,
                                                                              std::int32_t y) {
  Win* w = find(h);
  if (!w) return std::nullopt;
  if (popup) return std::pair{x - w->rect.left, y - w->rect.top};
  // Subtracting the negative insets steps inside the frame: for a window at 100,100 the client
  // starts at 108,131, so screen point 110,140 is 2,9.
  return std::pair{x - (w->rect.left - insets.left), y - (w->rect.top - insets.top)};
}

void System::wait_for(std::uint32_t ms) {
  if (queue_.empty() && !quit_) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool System::peek(Handle& h, Message& m) {
  // Queued messages go first; the quit is reported once, with handle 0, when none are left.
  if (queue_.empty()) {
    if (quit_) {
      quit_ = false;
      h = 0;
      m = Message{win32::WM_QUIT, 0, 0, nullptr, 0};
      return true;
    }
    return false;
  }
  h = queue_.front().first;
  m = queue_.front().second;
  queue_.pop_front();
  return true;
}

std::pair<std::int32_t, std::int32_t> System::begin_paint(Handle h) {
  auto c = client_size(h).value_or(std::pair{0, 0});
  screen_w = c.first;
  screen_h = c.second;
  // The fill differs from the 0 that black() writes, so unpainted pixels can be told from black
  // ones.
  screen.assign(std::size_t(std::max(0, c.first)) * std::size_t(std::max(0, c.second)), 0xDEADBEEF);
  ++paints;
  return c;
}

void System::blit(Handle, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt,
                  const std::uint32_t* pixels) {
  for (std::int32_t r = 0; r < hgt; ++r)
    for (std::int32_t c = 0; c < w; ++c) {
      std::int32_t sx = x + c, sy = y + r;
      // Clips the target only; the source keeps its stride of w, so at x = -5 the first column
      // copied is column 5.
      if (sx >= 0 && sy >= 0 && sx < screen_w && sy < screen_h)
        screen[std::size_t(sy) * screen_w + sx] = pixels[std::size_t(r) * w + c];
    }
}

void System::black(Handle, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t hgt) {
  for (std::int32_t r = std::max(0, y); r < std::min(screen_h, y + hgt); ++r)
    for (std::int32_t c = std::max(0, x); c < std::min(screen_w, x + w); ++c)
      screen[std::size_t(r) * screen_w + c] = 0;
}

void System::message_box(std::string_view caption, std::string_view text) {
  boxes.push_back(std::string(caption) + ": " + std::string(text));
  std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
}

}  // namespace platform::headless
