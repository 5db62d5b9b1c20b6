// The mod panels drawn by the real program over the street of the synthetic
// street city, with a mods folder and profiles made here, against the
// committed pictures (tests/data/mods); the same panels and the manager
// screen in a real window on a virtual screen, F12 pressed through the X
// server. TOLVANE_REMAKE_GOLDEN=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/modded.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::ALL;
using test_support::Modded;
using test_support::Ran;

// The paused street after the week's processing with the pointer in the
// frame's middle, as the real window below starts.
const std::vector<std::string> LIVE = {"--in-street", "--paused", "--processing", "--cursor", "400,300"};
std::vector<std::string> live(std::vector<std::string> more = {}) {
  more.insert(more.begin(), LIVE.begin(), LIVE.end());
  return more;
}

TEST(ModPictures, PanelsOverTheStreet) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Modded m;
  struct Case {
    const char* name;
    std::vector<std::string> on;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      // The bottom bar following a pressed hood of the first lieutenant, his
      // orders column docked in the bar.
      {"bottomhud_street", {"bottomhud"}, {"--in-street", "--select-lieutenant", "1"}},
      // The same at the small and the large screen: the docked strip keeps to
      // the bar's right, clear of the controls and the clock.
      {"bottomhud_orders_640", {"bottomhud"}, {"--res", "640", "--in-street", "--select-lieutenant", "1"}},
      {"bottomhud_orders_1024", {"bottomhud"}, {"--res", "1024", "--in-street", "--select-lieutenant", "1"}},
      {"minimap_street", {"minimap"}, {"--in-street"}},
      {"unitinfo_street", {"unitinfo"}, {"--in-street", "--select-lieutenant", "1"}},
      {"economy_street", {"economy"}, {"--in-street"}},
      {"eventlog_street", {"eventlog"}, {"--in-street"}},
      {"all_street", ALL, live()},
      // F12 given to the mods opens the manager screen over the street.
      {"manager_screen", ALL, live({"--mod-keys", "0x7b"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.profile(c.name, c.on);
    const fs::path png = m.home / (std::string(c.name) + ".png");
    std::vector<std::string> args = {"--save", m.city().string(), "--png", png.string(), "--mute", "--no-video"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = m.run(c.name, args);
    ASSERT_EQ(r.status, 0) << r.err;
    test_support::golden::check(png, test_support::golden::area("mods"), c.name, m.home.path());
  }
}

// The paused street of the street city in a full-screen window of the
// frame's size with every panel on: the screen shows the frame of the
// picture all_street; F12 through the X server opens the manager screen,
// Space switches the bottom bar off, Escape closes the screen and writes the
// profile; F12, Space and F12 again switch it back on. Each step shows what the picture
// run with the same panels and mod keys shows.
TEST(ModPictures, ManagerScreenInARealWindow) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  Modded m;
  constexpr std::int32_t W = 800, H = 600;
  std::vector<std::string> no_bar = ALL;
  std::erase(no_bar, "bottomhud");
  m.profile("live", ALL);
  m.profile("live_no_bar", no_bar);
  const std::vector<std::string> common = {"--save", m.city().string(), "--mute", "--no-video", "--paused"};
  // What the window shows, from a picture run as the pictures' all_street
  // and manager_screen are made.
  auto shown = [&](const char* name, const char* profile, const std::vector<std::string>& more) {
    const fs::path png = m.home / name;
    std::vector<std::string> args = {"--save", m.city().string(), "--png", png.string(), "--mute", "--no-video"};
    const std::vector<std::string> rest = live(more);
    args.insert(args.end(), rest.begin(), rest.end());
    const Ran r = m.run(profile, args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::ifstream f(png, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    auto frame = test_support::stored_png_pixels(b, W, H);
    EXPECT_TRUE(frame) << name;
    auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
    const std::vector<std::string> full = {"--fullscreen"};
    const auto settings =
        platform::display::Settings::with_args(platform::display::Settings::from_stored(none), full);
    return frame ? platform::display::shown(*frame, W, H, W, H, settings, false) : std::vector<std::uint32_t>{};
  };
  const auto first = shown("first.png", "live", {});
  const auto screen = shown("screen.png", "live", {"--mod-keys", "0x7b"});
  const auto screen_off = shown("screen_off.png", "live", {"--mod-keys", "0x7b,0x20"});
  const auto closed_off = shown("closed_off.png", "live_no_bar", {});
  ASSERT_FALSE(first.empty() || screen.empty() || screen_off.empty() || closed_off.empty());
  ASSERT_NE(first, screen);
  ASSERT_NE(screen, screen_off);
  ASSERT_NE(first, closed_off);

  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, W, H)) << "Xvfb did not start";
  test_support::XInput input;
  ASSERT_TRUE(input.open(x.display)) << "no XTEST input on the virtual screen";
  const std::string file = (m.home / "shot.xwd").string();
  auto screen_is = [&](const std::vector<std::uint32_t>& want, std::chrono::milliseconds within) {
    return test_support::screen_shows(*xwd, x.display, file, W, H, want, within);
  };
  constexpr std::uint8_t F12 = 96, ESCAPE = 9, SPACE = 65;
  const auto bar_is = [&](const char* state) {
    return m.profile_text("live").find(std::string("bottomhud = ") + state + "\n") != std::string::npos;
  };
  std::string result;
  std::atomic<bool> done{false};
  std::thread player([&] {
    const auto step = [&](std::uint8_t key, const std::vector<std::uint32_t>& want, const char* what) {
      if (!result.empty()) return;
      if (!input.key(key, 40) || !screen_is(want, std::chrono::seconds(6))) result = what;
    };
    // The game starts in the organiser: O closes it (sent until the
    // street shows, the window being there) and the week's processing runs.
    constexpr std::uint8_t O = 32;
    bool street = false;
    const bool moved = input.move(W / 2, H / 2);
    for (int n = 0; n < 10 && moved && !street; ++n) street = input.key(O, 40) && screen_is(first, std::chrono::seconds(2));
    if (!moved) result = "the pointer did not move";
    else if (!street) result = "the first frame is not the picture run's";
    step(F12, screen, "F12 does not show the manager screen");
    step(SPACE, screen_off, "Space does not switch the bottom bar off");
    step(ESCAPE, closed_off, "Escape does not close the screen over the street without the bar");
    if (result.empty() && !bar_is("off")) result = "the profile does not say the bar is off: " + m.profile_text("live");
    step(F12, screen_off, "F12 does not show the manager screen again");
    step(SPACE, screen, "Space does not switch the bottom bar on");
    step(F12, first, "F12 does not close the screen over the street with the bar");
    if (result.empty() && !bar_is("on")) result = "the profile does not say the bar is on: " + m.profile_text("live");
    done = true;
  });
  const std::vector<std::string> live = {"--fullscreen", "--no-intro", "--no-message-box"};
  std::vector<std::string> args = common;
  args.insert(args.end(), live.begin(), live.end());
  const Ran r = test_support::run_exe(args, test_support::on_display(m.env("live"), x.display), m.home.path(),
                                      std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
  player.join();
  EXPECT_EQ(result, "") << r.err;
}

}  // namespace
