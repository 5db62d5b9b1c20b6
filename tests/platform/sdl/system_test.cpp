// The SDL backend on a virtual X display: a real window shows the scaled
// frame, read back with a screenshot of the display.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/display/layout.hpp"
#include "platform/win32/display.hpp"
#include "platform/win32/state.hpp"
#include "platform/win32/window.hpp"
#include "support/xvfb.hpp"

#ifdef TOLVANE_HAVE_SDL
#include "platform/sdl/keymap.hpp"
#include "platform/sdl/system.hpp"
#endif

namespace {

using namespace platform::win32;
using test_support::find_program;
using test_support::read_xwd;
using test_support::Xvfb;
namespace display = platform::display;

#ifdef TOLVANE_HAVE_SDL

TEST(SdlKeymap, PositionsAndLayoutKeys) {
  using platform::sdl::set1_scan;
  using platform::sdl::virtual_key;
  EXPECT_EQ(set1_scan(20), (std::pair<std::uint32_t, bool>{16, false}));  // the Q position
  EXPECT_EQ(set1_scan(4), (std::pair<std::uint32_t, bool>{30, false}));   // A
  EXPECT_EQ(set1_scan(39), (std::pair<std::uint32_t, bool>{11, false}));  // 0
  EXPECT_EQ(set1_scan(68), (std::pair<std::uint32_t, bool>{87, false}));  // F11
  EXPECT_EQ(set1_scan(80), (std::pair<std::uint32_t, bool>{75, true}));   // left arrow
  EXPECT_EQ(virtual_key(20, 'a'), std::uint32_t('A'));  // French layout: letter of the layout
  EXPECT_EQ(virtual_key(68, 0), 0x7Au);
  EXPECT_EQ(virtual_key(80, 0), 0x25u);
  EXPECT_EQ(virtual_key(226, 0), 0x12u);
  EXPECT_EQ(virtual_key(47, 0x5E), 0u);  // a layout character with no key of its own
}

// Opens a 640 x 480 window of the SDL backend on the display.
std::expected<Window, std::string> open_window() {
  auto sys = platform::sdl::make();
  if (!sys) return std::unexpected("SDL could not open the virtual display");
  use_system(std::move(sys));
  display::Settings s;
  s.fullscreen = false;
  set_display_settings(s);
  return Window::create("Tolvane", 640, 480, 1, false);
}

// Opens the window on the display, shows a frame and compares a screenshot
// with it; the text says what went wrong, empty when all matched.
std::string show_and_compare(const std::string& disp, const std::string& xwd_exe) {
  auto made = open_window();
  if (!made) return made.error();
  Window w = std::move(*made);
  if (system().name() != "sdl") return "not the SDL backend";
  if (system().client_size(w.handle) != std::pair{640, 480}) return "client area is not 640 x 480";

  // A 320 x 240 test frame, shown twice as large.
  std::vector<std::uint32_t> frame(320 * 240);
  for (std::int32_t y = 0; y < 240; ++y)
    for (std::int32_t x = 0; x < 320; ++x)
      frame[std::size_t(y) * 320 + x] =
          std::uint32_t((x * 255 / 319) << 16 | (y * 255 / 239) << 8 | ((x / 16 + y / 16) % 2 ? 0xC0 : 0x20));
  w.set_frame_size(320, 240);
  if (!w.present_px(frame, 320, 240)) return "first present counted as unchanged";
  auto want = display::shown(frame, 320, 240, 640, 480, display_settings(), false);

  std::string file =
      (std::filesystem::temp_directory_path() / ("tolvane-xwd-" + std::to_string(::getpid()))).string();
  std::string cmd = xwd_exe + " -root -silent -display " + disp + " -out " + file;
  std::string last = "no screenshot";
  for (int attempt = 0; attempt < 40; ++attempt) {
    w.poll_events(false);  // lets the window map and repaint on exposure
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    w.poll_events(false);
    if (std::system(cmd.c_str()) != 0) return "xwd failed";
    auto shot = read_xwd(file);
    std::filesystem::remove(file);
    if (!shot) return "unreadable screenshot";
    auto origin = system().screen_to_client(w.handle, 0, 0);
    if (!origin) return "no window position";
    std::int32_t ox = -origin->first, oy = -origin->second;
    if (ox < 0 || oy < 0 || ox + 640 > shot->w || oy + 480 > shot->h) {
      last = "window outside the screen";
      continue;
    }
    std::size_t wrong = 0;
    for (std::int32_t y = 0; y < 480; ++y)
      for (std::int32_t x = 0; x < 640; ++x)
        wrong += shot->px[std::size_t(oy + y) * shot->w + ox + x] != want[std::size_t(y) * 640 + x];
    if (wrong == 0) return {};
    last = std::to_string(wrong) + " pixels differ at " + std::to_string(ox) + "," + std::to_string(oy);
  }
  return last;
}

TEST(SdlMessageBox, TextIsWrappedToTheBox) {
  using platform::sdl::wrap_lines;
  struct Case {
    const char* text;
    std::size_t columns;
    const char* want;
  };
  const Case cases[] = {
      {"short", 10, "short"},
      {"one two three four", 9, "one two\nthree\nfour"},
      {"one two  three", 7, "one two\nthree"},               // blanks at the break go
      {"/a/very/long/path/name x", 8, "/a/very/\nlong/pat\nh/name x"},  // a word longer than a line
      {"keep\nbreaks\n", 20, "keep\nbreaks\n"},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_lines(c.text, c.columns), c.want) << c.text;
  // Never wider than the frame, narrower on a small screen.
  EXPECT_EQ(platform::sdl::box_columns(1280), platform::sdl::box_columns(640));
  EXPECT_LE(platform::sdl::box_columns(1280) * 8, 640u);
  EXPECT_LT(platform::sdl::box_columns(400), platform::sdl::box_columns(640));
  EXPECT_EQ(platform::sdl::box_columns(0), platform::sdl::box_columns(640));
}

// Runs `check` with the display named DISPLAY in a child process and gives
// what it said ("ok" when the check gave no text). The window lives in the
// child: the display libraries SDL loads and unloads stay out of this
// process, and the child never outlives the server.
std::string in_child(const std::string& disp, const std::function<std::string()>& check) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child < 0) return "no child";
  if (child == 0) {
    ::close(fds[0]);
    ::setenv("DISPLAY", disp.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    detail::state() = detail::State{};
    std::string result = check();
    use_system(nullptr);
    detail::state() = detail::State{};
    if (result.empty()) result = "ok";
    ssize_t n = ::write(fds[1], result.data(), result.size());
    ::_exit(n == ssize_t(result.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string got;
  pollfd pfd{fds[0], POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    if (::poll(&pfd, 1, 200) <= 0) continue;
    char buf[256];
    ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, std::size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  return got;
}

TEST(SdlWindow, ShowsTheScaledFrameOnAVirtualDisplay) {
  auto xvfb_exe = find_program("Xvfb");
  auto xwd_exe = find_program("xwd");
  if (!xvfb_exe || !xwd_exe) GTEST_SKIP() << "Xvfb or xwd is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start(*xvfb_exe, 800, 600)) << "Xvfb did not start";
  std::string disp = ":" + std::to_string(x.display);
  EXPECT_EQ(in_child(disp, [&] { return show_and_compare(disp, *xwd_exe); }), "ok");
}

// Warps the pointer of the display to screen points as a remote-control
// tool does (no raw input: the X server sends the window its crossing and
// motion events only) and reads the pointer the window layer sees there.
std::string follow_warped_pointer(const std::string& disp) {
  using OpenFn = void* (*)(const char*);
  using RootFn = unsigned long (*)(void*);
  using WarpFn = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
  using FlushFn = int (*)(void*);
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return "no libX11";
  const auto open_display = reinterpret_cast<OpenFn>(::dlsym(x11, "XOpenDisplay"));
  const auto root_of = reinterpret_cast<RootFn>(::dlsym(x11, "XDefaultRootWindow"));
  const auto warp = reinterpret_cast<WarpFn>(::dlsym(x11, "XWarpPointer"));
  const auto flush = reinterpret_cast<FlushFn>(::dlsym(x11, "XFlush"));
  if (!open_display || !root_of || !warp || !flush) return "libX11 lacks a call";
  void* dpy = open_display(disp.c_str());
  if (!dpy) return "no X connection";

  auto made = open_window();
  if (!made) return made.error();
  Window w = std::move(*made);
  for (int i = 0; i < 10; ++i) {  // lets the window map
    w.poll_events(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  auto origin = system().screen_to_client(w.handle, 0, 0);
  if (!origin) return "no window position";
  for (const auto& [x, y] : {std::pair{100, 80}, std::pair{420, 300}, std::pair{37, 411}}) {
    warp(dpy, 0, root_of(dpy), 0, 0, 0, 0, x - origin->first, y - origin->second);
    flush(dpy);
    std::optional<std::pair<std::int32_t, std::int32_t>> seen;
    for (int i = 0; i < 40 && seen != std::pair{x, y}; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      w.poll_events(false);
      seen = system().cursor_client(w.handle);
    }
    if (seen != std::pair{x, y})
      return "pointer warped to " + std::to_string(x) + "," + std::to_string(y) + ", seen at " +
             (seen ? std::to_string(seen->first) + "," + std::to_string(seen->second) : std::string("none"));
  }
  return {};
}

TEST(SdlWindow, ThePointerFollowsAWarpOverTheWindow) {
  auto xvfb_exe = find_program("Xvfb");
  if (!xvfb_exe) GTEST_SKIP() << "Xvfb is not installed";
  Xvfb x;
  ASSERT_TRUE(x.start(*xvfb_exe, 800, 600)) << "Xvfb did not start";
  std::string disp = ":" + std::to_string(x.display);
  EXPECT_EQ(in_child(disp, [&] { return follow_warped_pointer(disp); }), "ok");
}

#else

TEST(SdlWindow, ShowsTheScaledFrameOnAVirtualDisplay) { GTEST_SKIP() << "built without SDL2"; }

#endif

}  // namespace
