/*
 * Drives the window layer against a headless system that stands in for Win32, so no real window is
 * opened. A test posts messages or changes the fake monitor, DPI or focus, then calls poll_events,
 * which handles the queue and returns the events the program would see. Results are read from
 * three places: those events, the fake system's fields such as its screen pixels, and the layer's
 * shared state in detail::state(). That state outlives a single window, so the fixture resets it
 * around each test.
 */
#include "platform/win32/window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/display/layout.hpp"
#include "platform/headless/system.hpp"
#include "platform/registry.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/state.hpp"

namespace {

using namespace platform::win32;
namespace display = platform::display;
using Events = std::vector<Event>;

// Gives each test a fresh state, its own headless system and an empty settings directory. Windows
// are locals of the test body, so they are destroyed before TearDown removes the system they need.
struct WindowTest : ::testing::Test {
  // Not owned: use_system takes the object over, and the pointer is good only until TearDown
  // installs nullptr.
  platform::headless::System* sys = nullptr;
  std::filesystem::path dir;

  void SetUp() override {
    detail::state() = detail::State{};
    auto s = std::make_unique<platform::headless::System>();
    sys = s.get();
    use_system(std::move(s));
    display::Settings d;
    // Without this a new window would open in full screen and the sizes expected below would not
    // hold.
    d.fullscreen = false;
    set_display_settings(d);
    // The settings store is a file below XDG_CONFIG_HOME. The process id keeps test processes that
    // run side by side from sharing it, and the removal clears what an earlier run with the same
    // id left.
    dir = std::filesystem::temp_directory_path() / ("tolvane-win-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::unsetenv("TOLVANE_WINDOW_TRACE");
  }
  void TearDown() override {
    use_system(nullptr);
    detail::state() = detail::State{};
    std::filesystem::remove_all(dir);
  }
  Window make(std::int32_t w = 640, std::int32_t h = 480, std::uint32_t scale = 1) {
    auto win = Window::create("Tolvane", w, h, scale, false);
    EXPECT_TRUE(win.has_value());
    return std::move(*win);
  }
  // Queues a mouse message at a client position; held is the MK_ mask of wParam. Nothing is
  // handled until the next poll_events. Wheel messages are posted directly instead, as they carry
  // screen coordinates.
  void mouse(std::uint32_t msg, std::uint64_t held, std::int32_t x, std::int32_t y) {
    sys->post(msg, held, point_param(x, y));
  }
  // Packs lParam as Win32 does: scan code from bit 16, the extended flag in bit 24, the
  // previous-state flag, set on auto-repeat, in bit 30. An extended key with scan code 16 gives
  // 0x1100000. The last argument of post is the modifier state that goes with the message.
  void key(std::uint32_t msg, std::uint32_t vk, std::uint32_t scan, std::uint8_t keys = 0, bool repeat = false,
           bool extended = false) {
    sys->post(msg, vk, std::int64_t(scan) << 16 | std::int64_t(extended) << 24 | std::int64_t(repeat) << 30, keys);
  }
};

// The multiplier is odd, so the low 24 bits differ for every i below 2^24 and no two pixels of a
// 640 x 480 frame are equal; a shifted or swapped pixel therefore shows. A salt of 1 changes every
// pixel.
std::vector<std::uint32_t> pattern(std::int32_t w, std::int32_t h, std::uint32_t salt = 0) {
  std::vector<std::uint32_t> v(std::size_t(w) * h);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::uint32_t(i * 2654435761u + salt) & 0xFFFFFF;
  return v;
}

TEST_F(WindowTest, CreationSizesTheClientFromTheMonitor) {
  {
    Window w = make(640, 480, 2);
    EXPECT_EQ(sys->client(), (std::pair{1280, 960}));  // scale 2: no monitor sizing
    EXPECT_EQ(sys->title, "Tolvane");
  }
  // A closed window leaves its place behind for the next one. Clearing it makes the next window
  // compute its size from the monitor again.
  detail::state().last_place.reset();
  // 144 / 96 = 1.5, so 640 x 480 becomes 960 x 720. The border adds 16 and 39, which puts the
  // window at left 472 and top 140 (281 / 2 rounded down) in the 1920 x 1040 work area.
  sys->dpi_value = 144;
  {
    Window w = make();
    EXPECT_EQ(sys->client(), (std::pair{960, 720}));  // Fit: DPI-scaled
    // Centred in the work area, border included.
    EXPECT_EQ(sys->outer()->left, (1920 - 960 - 16) / 2);
    EXPECT_EQ(sys->outer()->top, (1040 - 720 - 39) / 2);
  }
  detail::state().last_place.reset();
  auto s = display_settings();
  s.mode = display::ScaleMode::Integer;
  set_display_settings(s);
  sys->dpi_value = 200;
  {
    Window w = make();
    EXPECT_EQ(sys->client(), (std::pair{1280, 960}));  // ceil(200/96) = 3 does not fit, 2 does
  }
  detail::state().last_place.reset();
  sys->fail_create = true;
  EXPECT_EQ(Window::create("Tolvane", 640, 480, 1, false).error(), "CreateWindowExW failed");
  // The create failure is still switched on, so getting the other text shows that registration
  // comes first. The flag is cleared because the windows above have already registered the class.
  sys->fail_register = true;
  detail::state().class_registered = false;
  EXPECT_EQ(Window::create("Tolvane", 640, 480, 1, false).error(), "RegisterClassExW failed");
}

TEST_F(WindowTest, DestroyAndPlacementMemory) {
  Window w = make();
  w.close();
  // Closing is reported through the queue: the destroyed event arrives with this poll, and open is
  // false after it.
  Events ev = w.poll_events(false);
  EXPECT_EQ(ev, (Events{Event::destroyed()}));
  EXPECT_FALSE(w.open);
  std::uint32_t paints = sys->paints;
  auto px = pattern(640, 480);
  EXPECT_TRUE(w.present_px(px, 640, 480));  // stored, but nothing is painted
  EXPECT_EQ(sys->paints, paints);

  // Maximised comes back maximised; minimised comes back normal.
  Window a = make();
  sys->maximize();
  // Assigning an empty window destroys the old one, and that is when its place and show state are
  // remembered.
  a = Window{};
  Window b = make();
  EXPECT_EQ(sys->show_state(), SW_MAXIMIZED);
  sys->restore();
  // Taken after the restore and before the minimise, this is the rectangle the next window has to
  // reopen with.
  WinRect normal = *sys->outer();
  sys->minimize();
  b = Window{};
  Window c = make();
  EXPECT_EQ(sys->show_state(), SW_NORMAL);
  EXPECT_EQ(*sys->outer(), normal);

  // Full screen remembers the windowed place it had before.
  sys->resize_client(700, 500);
  WinRect before = *sys->outer();
  set_fullscreen(c.handle, true);
  EXPECT_TRUE(sys->popup);
  EXPECT_EQ(*sys->outer(), sys->monitor_rect);
  c = Window{};
  auto plain = display_settings();
  plain.fullscreen = false;  // the setting followed the switch; a new window would go full screen
  set_display_settings(plain);
  Window d = make();
  EXPECT_FALSE(sys->popup);
  EXPECT_EQ(*sys->outer(), before);
}

TEST_F(WindowTest, PresentSkipsUnchangedFramesAndPaintsOnce) {
  Window w = make();
  // The 640 x 480 frame is scaled by 2.25 to 1440 x 1080, leaving black bands of 240 pixels at the
  // left and right.
  sys->resize_client(1920, 1080);
  auto px = pattern(640, 480);
  std::uint32_t paints = sys->paints;
  EXPECT_TRUE(w.present_px(px, 640, 480));
  EXPECT_FALSE(w.present_px(px, 640, 480));
  EXPECT_EQ(sys->paints, paints + 1);
  EXPECT_EQ(sys->screen, display::shown(px, 640, 480, 1920, 1080, display_settings(), false));
  EXPECT_EQ(sys->screen[0], 0u);  // left band is black

  // A system repaint reuses the scaled image: poison it and it shows.
  detail::state().scaler->out[0] = 0x123456;
  sys->post(WM_PAINT, 0, 0);
  w.poll_events(false);
  display::Rect r = display::layout(1920, 1080, 640, 480, display::ScaleMode::Fit);
  EXPECT_EQ(sys->screen[std::size_t(r.y) * 1920 + r.x], 0x123456u);

  // Views: the whole frame is no view; one past the edge is ignored.
  w.set_view(display::Rect{0, 0, 640, 480});
  // The frame is the same and the view was dropped, so nothing counts as changed. The second view
  // is refused because 1 + 640 runs past the frame's width.
  EXPECT_FALSE(w.present_px(px, 640, 480));
  w.set_view(display::Rect{1, 0, 640, 480});
  EXPECT_FALSE(w.present_px(px, 640, 480));
  w.set_view(display::Rect{100, 50, 320, 240});
  // Same pixels, but a real view changes what is shown, so this present counts as new. The stored
  // frame then begins at the view's corner, pixel 50 * 640 + 100 of the original.
  EXPECT_TRUE(w.present_px(px, 640, 480));
  EXPECT_TRUE(detail::state().frame.view);
  EXPECT_EQ(detail::state().frame.pixels[0], px[50 * 640 + 100]);
  EXPECT_EQ(w.to_frame(r.x, 0), (display::Point{100, 50}));  // view layout: fit into 1440 x 1080
  EXPECT_TRUE(w.present_px(px, 640, 480));                   // the view is for one present only
  EXPECT_FALSE(detail::state().frame.view);
  w.present(pattern(640, 480, 1), 640, 480);
  EXPECT_EQ(sys->screen, display::shown(pattern(640, 480, 1), 640, 480, 1920, 1080, display_settings(), false));
}

TEST_F(WindowTest, FrameSizeAndPointMapping) {
  auto s = display_settings();
  s.mode = display::ScaleMode::Integer;
  set_display_settings(s);
  Window w = make(320, 240);
  sys->resize_client(640, 480);
  auto px = pattern(320, 240);
  w.present_px(px, 320, 240);
  // The factor is 2, so -3 maps to -1.5. Rounding toward zero would give -1 and make a point
  // outside the frame look one pixel nearer than it is.
  EXPECT_EQ(w.to_frame(-3, 0), (display::Point{-2, 0}));  // floor of -1.5
  EXPECT_EQ(w.to_frame(639, 479), (display::Point{319, 239}));
  // A height of 0 is taken as 1. At factor 1 that single row is centred at (480 - 1) / 2 = 239, so
  // client y 0 maps to -239 and y 240 is already off the frame.
  w.set_frame_size(640, 0);
  EXPECT_EQ(sys->screen, std::vector<std::uint32_t>(640 * 480, 0));  // black until the next present
  // Through the unit 640 x 1, shown as one row at y 239.
  EXPECT_EQ(w.to_frame(639, 239), (display::Point{639, 0}));
  EXPECT_EQ(w.to_frame(639, 0), (display::Point{639, -239}));
  EXPECT_TRUE(on_frame(w.handle, 0, 239));
  EXPECT_FALSE(on_frame(w.handle, 0, 240));
  sys->cursor = std::pair{10, 239};
  EXPECT_EQ(w.cursor_frame_pos(), (display::Point{10, 0}));
  // With another program in front there is no cursor position, even though the pointer still lies
  // over the frame.
  sys->is_foreground = false;
  EXPECT_EQ(w.cursor_frame_pos(), std::nullopt);
}

TEST_F(WindowTest, ButtonGatingAndCapture) {
  Window w = make();
  sys->resize_client(1920, 1080);  // Fit: image at (240, 0) 1440 x 1080
  w.poll_events(false);
  // A press on the band only moves the pointer: the button is reported as not held, no press
  // follows and the mouse isn't captured. The release that belongs to it must not give a left_up
  // either, even over the image.
  mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);  // on the black band
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(0, 100, 100)}));
  EXPECT_FALSE(sys->captured);
  mouse(WM_LBUTTONUP, 0, 300, 100);
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(0, 300, 100)}));
  EXPECT_FALSE(sys->captured);

  mouse(WM_LBUTTONDOWN, MK_LBUTTON, 300, 100);
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(1, 300, 100), Event::press(false, 300, 100)}));
  EXPECT_TRUE(sys->captured);
  // Capture keeps moves and the release coming from outside the window, here at x -5. Without it a
  // drag that leaves the window would never see its button go up.
  mouse(WM_MOUSEMOVE, MK_LBUTTON, -5, 20);
  mouse(WM_LBUTTONUP, MK_SHIFT, -5, 20);  // outside the window, under capture
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(1, -5, 20), Event::move(-5, 20),
                                          Event::pointer(0, -5, 20), Event::left_up(true, -5, 20)}));
  EXPECT_FALSE(sys->captured);

  mouse(WM_RBUTTONDOWN, MK_RBUTTON, 400, 100);
  mouse(WM_RBUTTONUP, 0, 400, 100);
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(2, 400, 100), Event::press(true, 400, 100),
                                          Event::pointer(0, 400, 100)}));
  // A gated right button is hidden from the held buttons of later moves.
  mouse(WM_RBUTTONDOWN, MK_RBUTTON, 10, 10);
  // The message says the right button is down, but its press was on the band, so the pointer event
  // must still carry 0.
  mouse(WM_MOUSEMOVE, MK_RBUTTON, 500, 10);
  EXPECT_EQ(w.poll_events(false), (Events{Event::pointer(0, 10, 10), Event::pointer(0, 500, 10),
                                          Event::move(500, 10)}));
  // A middle press on the band gives no event at all, not even a pointer event.
  mouse(WM_MBUTTONDOWN, 0, 10, 10);
  mouse(WM_MBUTTONDOWN, 0, 500, 10);
  EXPECT_EQ(w.poll_events(false), (Events{Event::middle(true, 500, 10)}));
  // Wheel: off, then on over the band and over the image (screen coordinates).
  WinRect o = *sys->outer();
  // Client (0, 0) in screen coordinates: the border takes 8 of its 16 pixels at the left and 31 of
  // its 39 at the top.
  std::int32_t sx = o.left + 8, sy = o.top + 31;
  // The wheel step is the signed high word of wParam. The cast to 16 bits turns -120 into 0xFF88,
  // so no sign bits spill above it.
  sys->post(WM_MOUSEWHEEL, std::uint64_t(std::uint16_t(-120)) << 16, point_param(sx + 500, sy + 10));
  EXPECT_TRUE(w.poll_events(false).empty());
  w.enable_wheel();
  sys->post(WM_MOUSEWHEEL, std::uint64_t(std::uint16_t(-120)) << 16, point_param(sx + 10, sy + 10));
  sys->post(WM_MOUSEWHEEL, std::uint64_t(std::uint16_t(-120)) << 16, point_param(sx + 500, sy + 10));
  EXPECT_EQ(w.poll_events(false), (Events{Event::wheel(500, 10, -120)}));
}

TEST_F(WindowTest, KeysAltTapAndDisplayKeys) {
  // Names the store key, which later changes are written under; the registry checks below depend
  // on it.
  init_display("SOFTWARE\\Tolvane", std::vector<std::string>{"--windowed"});
  Window w = make();
  w.poll_events(false);
  // Alt alone is reported once, on release, as 0x40012; its auto-repeat adds nothing. Another key
  // pressed meanwhile cancels the tap, so the second round gives only A with Alt. F10 is the
  // exception and leaves it standing.
  key(WM_SYSKEYDOWN, VK_MENU, 56);
  key(WM_SYSKEYDOWN, VK_MENU, 56, 0, true);
  key(WM_SYSKEYUP, VK_MENU, 56);
  key(WM_SYSKEYDOWN, VK_MENU, 56);
  key(WM_SYSKEYDOWN, 'A', 30);
  key(WM_SYSKEYUP, VK_MENU, 56);
  key(WM_SYSKEYDOWN, VK_MENU, 56);
  key(WM_SYSKEYDOWN, VK_F10, 68, 0, true);  // F10 leaves the tap
  key(WM_SYSKEYUP, VK_MENU, 56);
  // The key code follows the position, not the layout: scan code 16 gives Q although the message
  // names A. The same scan code with the extended flag has no such position and gives 0xFF.
  key(WM_KEYDOWN, 'A', 16, KEYS_CTRL | KEYS_SHIFT, true);  // French layout: A at Q's place
  key(WM_KEYDOWN, 'Q', 16, 0, false, true);
  sys->post(WM_CHAR, 0xE9, 0);
  EXPECT_EQ(w.poll_events(false),
            (Events{Event::key(0x40012), Event::key('A' | KEY_ALT), Event::key(VK_F10), Event::key(0x40012),
                    Event::key('Q' | KEY_CTRL | KEY_SHIFT | KEY_REPEAT), Event::key(0xFF), Event::character(0xE9)}));

  // F11 and Alt+Enter toggle full screen, push nothing, and store the choice.
  key(WM_KEYDOWN, VK_F11, 87);
  EXPECT_EQ(w.poll_events(false), (Events{Event::resize(1920, 1080)}));  // the new client size only
  EXPECT_TRUE(display_settings().fullscreen);
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "ZR_FULLSCREEN_V2"), 1u);
  key(WM_KEYDOWN, VK_F11, 87, 0, true);  // auto-repeat does nothing
  w.poll_events(false);
  EXPECT_TRUE(display_settings().fullscreen);
  key(WM_SYSKEYDOWN, VK_RETURN, 28);
  w.poll_events(false);
  EXPECT_FALSE(display_settings().fullscreen);
  EXPECT_FALSE(sys->popup);
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "ZR_FULLSCREEN_V2"), 0u);

  // Ctrl+Shift+F11 steps the scale mode (Ctrl wins); three steps come back.
  std::vector<display::ScaleMode> modes;
  for (int i = 0; i < 3; ++i) {
    // No key-up is posted between the steps. What makes each one a new press is the clear repeat
    // flag, not a release seen before.
    key(WM_KEYDOWN, VK_F11, 87, KEYS_CTRL | KEYS_SHIFT);
    w.poll_events(false);
    modes.push_back(display_settings().mode);
    EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "ZR_DISPLAY_MODE"),
              std::uint32_t(display_settings().mode));
  }
  EXPECT_EQ(modes, (std::vector{display::ScaleMode::Stretch, display::ScaleMode::Integer, display::ScaleMode::Fit}));
  key(WM_KEYDOWN, VK_F11, 87, KEYS_SHIFT);
  w.poll_events(false);
  EXPECT_EQ(display_settings().effective(), display::Sampling::Linear);
  EXPECT_EQ(platform::registry::read_dword("SOFTWARE\\Tolvane", "ZR_DISPLAY_LINEAR"), 1u);
}

TEST_F(WindowTest, HeldKeysFollowKeyDownAndUpByScanCode) {
  Window w = make();
  key(WM_KEYDOWN, 'Z', 0x2C);
  // An auto-repeat also marks the key as held, so a key whose first key-down never reached the
  // window is still known.
  key(WM_KEYDOWN, 'U', 0x16, 0, true);
  key(WM_SYSKEYDOWN, 'G', 0x22);
  // Extended keys are kept 0x100 higher: 0x1C becomes 0x11C, so keypad Enter and the main Enter
  // stay apart. A code far out of range such as 100000 simply reads as not held.
  key(WM_KEYDOWN, VK_RETURN, 0x1C, 0, false, true);  // keypad Enter, extended
  w.poll_events(false);
  EXPECT_TRUE(key_held(0x2C) && key_held(0x16) && key_held(0x22) && key_held(0x11C));
  EXPECT_FALSE(key_held(0x1C) || key_held(0x31) || key_held(100000));
  key(WM_KEYUP, 'Z', 0x2C);
  key(WM_SYSKEYUP, 'G', 0x22);
  w.poll_events(false);
  EXPECT_FALSE(key_held(0x2C) || key_held(0x22));
  EXPECT_TRUE(key_held(0x16));
  // Losing the focus clears all held keys at once. Otherwise U and Enter would seem pressed until
  // their next key-up here.
  sys->post(WM_KILLFOCUS, 0, 0);  // the key-up goes to another window
  w.poll_events(false);
  EXPECT_FALSE(key_held(0x16) || key_held(0x11C));
}

TEST_F(WindowTest, FocusAndMinimise) {
  Window w = make();
  w.poll_events(false);
  sys->minimize();
  sys->post(WM_KILLFOCUS, 0, 0);
  sys->post(WM_ACTIVATEAPP, 0, 0);
  // Two messages tell of the lost focus but only one event comes out. The size change is listed
  // last, although the minimise happened first.
  EXPECT_EQ(w.poll_events(false), (Events{Event::focus(false), Event::resize(0, 0)}));
  sys->post(WM_ACTIVATEAPP, 1, 0);
  sys->post(WM_SETFOCUS, 0, 0);
  EXPECT_EQ(w.poll_events(false), (Events{Event::focus(true)}));
  focus();
  focus();
  EXPECT_EQ(w.poll_events(false), (Events{Event::focus(false)}));
}

TEST_F(WindowTest, FullScreenTwiceAndOffWhileWindowed) {
  Window w = make();
  WinRect before = *sys->outer();
  set_fullscreen(w.handle, true);
  set_fullscreen(w.handle, true);
  // The second call must leave the saved place alone. Saving again would store the full-screen
  // rectangle, and leaving full screen could no longer restore the window.
  EXPECT_EQ(detail::state().fullscreen->normal, before);
  set_fullscreen(w.handle, false);
  EXPECT_EQ(*sys->outer(), before);
  auto s = display_settings();
  s.fullscreen = true;
  set_display_settings(s);
  set_fullscreen(w.handle, false);  // already windowed: only the setting follows
  EXPECT_FALSE(display_settings().fullscreen);
  // Maximised before: maximised again after full screen.
  sys->maximize();
  set_fullscreen(w.handle, true);
  EXPECT_TRUE(sys->popup);
  set_fullscreen(w.handle, false);
  EXPECT_EQ(sys->show_state(), SW_MAXIMIZED);
  EXPECT_EQ(detail::state().fullscreen, std::nullopt);
  // If the monitor can't be found, the window stays as it was and the setting goes back to false,
  // so the two don't disagree.
  sys->fail_monitor = true;
  set_fullscreen(w.handle, true);
  EXPECT_FALSE(display_settings().fullscreen);
  EXPECT_FALSE(sys->popup);
}

// Dragging an edge snaps the client area to whole multiples of the unit, rounded to the nearest
// factor, with a border of 16 x 39 added outside.
TEST_F(WindowTest, SnapSizing) {
  detail::state().unit = {640, 480};
  WinRect r{0, 0, 1000, 600};
  // Right edge: the client width 1000 - 16 = 984 is 1.54 units, rounded to 2. That gives 2 * 640 +
  // 16 = 1296 and 2 * 480 + 39 = 999, so the bottom moves as well to keep the shape.
  snap_sizing(2, r, 16, 39);
  EXPECT_EQ(r, (WinRect{0, 0, 1296, 999}));
  r = {0, 0, 1000, 600};
  // Bottom-right corner: the width asks for 2 and the height, 561 / 480 = 1.17, for 1. The larger
  // wins.
  snap_sizing(8, r, 16, 39);
  EXPECT_EQ(r, (WinRect{0, 0, 1296, 999}));
  r = {500, 500, 1000, 600};
  snap_sizing(4, r, 16, 39);  // top-left: the left and top sides move
  EXPECT_EQ(r, (WinRect{1000 - 656, 600 - 519, 1000, 600}));
  r = {0, 0, 20, 20};
  // Bottom edge: the client height is 20 - 39 = -19, so a rectangle smaller than its own border
  // must still end at factor 1.
  snap_sizing(6, r, 16, 39);
  EXPECT_EQ(r, (WinRect{0, 0, 656, 519}));  // a factor of 0 snaps to 1

  // The other edges: the side dragged follows the pointer's factor (left:
  // the width's, top: the height's), a corner the larger one, and the sides
  // named by the edge move. Wide: factors 2 x 1; tall: 1 x 2.
  const WinRect wide{500, 500, 1900, 1100}, tall{500, 500, 1100, 1500};
  struct Case {
    std::uint64_t edge;
    WinRect from, want;
  } cases[] = {
      {1, tall, {444, 500, 1100, 1019}},   // left
      {3, wide, {500, 581, 1156, 1100}},   // top
      {5, tall, {500, 501, 1796, 1500}},   // top-right
      {7, tall, {-196, 500, 1100, 1499}},  // bottom-left
  };
  // For example the left edge of the tall one: its width, 584 / 640, gives factor 1, so the outer
  // size is 656 x 519. The right side stays at 1100, the left goes to 444 and the bottom to 1019.
  for (const Case& c : cases) {
    r = c.from;
    snap_sizing(c.edge, r, 16, 39);
    EXPECT_EQ(r, c.want) << c.edge;
  }
}

TEST_F(WindowTest, TraceLinesAndMessageBox) {
  ::setenv("TOLVANE_WINDOW_TRACE", "", 1);
  testing::internal::CaptureStderr();
  {
    // The window is made and destroyed inside the capture, so both ends of its life are in the
    // text. Its handle is 0x10 as the first one of a fresh system; a window made earlier in this
    // test would change the expected lines.
    Window w = make();
    w.trace_transition("menu");
    message_box("Tolvane", "no game found");
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[window] CreateWindowEx 640x480 fullscreen=false hwnd=0x10\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[window] ShowWindow SW_SHOW hwnd=0x10\n"), std::string::npos);
  EXPECT_NE(err.find("[window] transition=menu hwnd=0x10\n"), std::string::npos);
  EXPECT_NE(err.find("[window] MessageBoxW begin (owner=NULL) hwnd=0x0\nTolvane: no game found\n"
                     "[window] MessageBoxW end (owner=NULL) hwnd=0x0\n"),
            std::string::npos);
  EXPECT_NE(err.find("[window] DestroyWindow hwnd=0x10\n[window] WM_DESTROY hwnd=0x10\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(WindowTest, InitDisplayReadsTheStoreAndReportsFailedWrites) {
  // Fills the store before it is read. The command line then overrides the stored mode with
  // stretch, while smooth, which no argument mentions, keeps the stored 0.
  ASSERT_TRUE(platform::registry::write_dwords("SOFTWARE\\Tolvane", {{"ZR_DISPLAY_MODE", 0}, {"ZR_DISPLAY_SMOOTH", 0}}));
  auto s = init_display("SOFTWARE\\Tolvane", std::vector<std::string>{"--windowed", "--display=stretch"});
  EXPECT_EQ(s.mode, display::ScaleMode::Stretch);
  EXPECT_FALSE(s.smooth);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(display_settings(), s);
  // Another thread has its own defaults and no store key.
  display::Settings other;
  // Settings belong to the thread that made them: the new thread sees the defaults, not the
  // stretch mode chosen above.
  std::thread([&] { other = display_settings(); }).join();
  EXPECT_EQ(other, display::Settings{});

  std::filesystem::remove_all(dir);
  // A directory now has the name of the store file, so opening it for writing fails. Unlike
  // removed write permission, this also works when the tests run as root.
  std::filesystem::create_directories(dir / "tolvane" / "registry");  // cannot be written
  testing::internal::CaptureStderr();
  // A failed write is reported on stderr only, and the settings in memory stay in force.
  store_settings();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "display settings: could not write " + (dir / "tolvane" / "registry").string() + ": Is a directory\n");
  EXPECT_EQ(display_settings(), s);
}

}  // namespace
