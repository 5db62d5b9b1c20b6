// The organiser in a real SDL window on virtual screens (Xvfb and xwd,
// skipped without them). A game starts between weeks in the organiser on
// the newspaper with the week's diplomacy report; the player closes the
// report with Enter and turns the pages, or opens the lieutenants page's
// panels, the clipboard and a job card, by clicks sent through the X
// server. After each click the screen shows what the picture run given
// the same clicks (and the pointer where the player left it) shows.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "base/text.hpp"
#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/org_window.hpp"
#include "support/saved_city.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

using test_support::org_window::button_point;
using test_support::org_window::Point;
using test_support::org_window::Screen;

using City = test_support::SavedCity;

// A step of a table: the button clicked on the frame before it (none for
// the first), and the page the click leads to.
struct Turn {
  const char* button;
  const char* page;
};
// The tab pages; the resources page by the lieutenants page's third mode
// button; the recruit page by the recruiting job of the lieutenants page's
// orders panel (orders, the second category, its fourth job).
constexpr Turn PAGES[] = {{nullptr, "News"},          {"Nav(0)", "Lieutenants"}, {"Mode(2)", "Resources"},
                          {"Nav(3)", "Gangs"},        {"Nav(2)", "Lawyer"},      {"Nav(1)", "Accountant"},
                          {"Nav(6)", "Maps"},
                          {"Nav(5)", "Graphs"},       {"Nav(7)", "Options"},     {"Nav(0)", "Lieutenants"},
                          {"Rep(1, 0)", "Lieutenants"}, {"Rep(3, 1)", "Lieutenants"}, {"Rep(4, 3)", "Recruit"}};
// The newspaper, the lieutenants page, its orders panel, back to its
// reports panel and to the orders, the clipboard opened by its button and
// closed, the orders' second category and its fifth job's card.
constexpr Turn ORDERS[] = {{nullptr, "News"},           {"Nav(0)", "Lieutenants"},     {"Rep(1, 0)", "Lieutenants"},
                           {"Rep(0, 0)", "Lieutenants"}, {"Rep(1, 0)", "Lieutenants"},  {"Clip(0, 0)", "Lieutenants"},
                           {"Clip(4, 0)", "Lieutenants"}, {"Rep(3, 1)", "Lieutenants"}, {"Rep(4, 4)", "Lieutenants"}};

// What the player does to turn a page: a click at a point of the frame, or
// where the button lies outside the frame (the 640 layout's lower tabs) the
// page's hot key.
struct Act {
  std::optional<Point> at;
  std::uint32_t key = 0;  // the virtual key, F1 to F8
};

// The frames the window must show, page by page, from picture runs with
// the acts so far as a play script, and the acts themselves; or why they
// could not be made.
struct Expected {
  std::vector<std::vector<std::uint32_t>> frames;
  std::vector<Act> acts;
  std::string error;
};

Expected expected(const City& c, const Screen& s, Point rest, std::span<const Turn> turns) {
  Expected e;
  const fs::path script = c.home / "steps.txt";
  auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
  const std::vector<std::string> mode = {s.fullscreen ? "--fullscreen" : "--windowed"};
  const auto settings = platform::display::Settings::with_args(platform::display::Settings::from_stored(none), mode);
  std::string buttons, steps;
  for (const Turn& t : turns) {
    if (t.button) {
      Act a;
      a.at = button_point(buttons, t.button, s.fw, s.fh);
      std::uint32_t tab = 0;
      if (!a.at && std::sscanf(t.button, "Nav(%u)", &tab) == 1 && tab < 8) a.key = 0x70 + tab;
      if (!a.at && a.key == 0) {
        e.error = base::cat("no ", t.button, " on the page before ", t.page, ":\n", buttons);
        return e;
      }
      steps += a.at ? base::cat("click ", a.at->first, ",", a.at->second, "\n") : base::cat("keys ", a.key, "\n");
      e.acts.push_back(a);
    }
    std::ofstream(script) << steps << "print buttons\n";
    const fs::path png = c.home / base::cat(t.page, "_", s.res, ".png");
    const std::vector<std::string> args = {"--save",   c.save.string(),  "--png",       png.string(), "--mute",
                                           "--res",    s.res,            "--organiser", "news",       "--script",
                                           script.string(), "--cursor", base::cat(rest.first, ",", rest.second)};
    const Ran r = test_support::run_exe(args, c.env(), c.home.path());
    if (r.status != 0 || r.out.find(base::cat("organiser page ", t.page, "\n")) == std::string::npos) {
      e.error = base::cat("the picture run does not end on ", t.page, ": ", r.out, r.err);
      return e;
    }
    buttons = r.out;
    std::ifstream f(png, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    const auto frame = test_support::stored_png_pixels(b, s.fw, s.fh);
    if (!frame) {
      e.error = base::cat(png.string(), " is not a ", s.fw, " x ", s.fh, " picture");
      return e;
    }
    e.frames.push_back(platform::display::shown(*frame, s.fw, s.fh, s.fw, s.fh, settings, false));
    if (e.frames.size() > 1 && e.frames.back() == e.frames[e.frames.size() - 2]) {
      e.error = base::cat(t.button, " leaves the frame as it was");
      return e;
    }
  }
  return e;
}

// One program start per screen, the steps of `turns` played in it.
void play(std::span<const Turn> turns, std::initializer_list<Screen> screens) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  City c;
  for (const Screen& s : screens) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", layout " << s.res);
    // Where the pointer rests between clicks: a corner clear of buttons.
    const Point rest{s.fw - 3, s.fh - 3};
    const Expected e = expected(c, s, rest, turns);
    ASSERT_EQ(e.error, "");
    const auto act = [&](std::size_t i, test_support::XInput& input, Point off) {
      const Act& a = e.acts[i - 1];
      // X key codes of F1 to F8 in Xvfb's keymap: 67 to 74.
      if (a.at) input.click(off.first + a.at->first, off.second + a.at->second, 40);
      else input.key(std::uint8_t(67 + (a.key - 0x70)), 40);
    };
    const auto wrong = [&](std::size_t i) {
      if (i == 0) return std::string("the newspaper without its report is not the picture run's");
      return base::cat("after ", turns[i].button, " the screen is not the picture run's frame of ", turns[i].page);
    };
    const std::vector<std::string> args = {"--save", c.save.string(), "--mute", "--no-video", "--no-intro",
                                           "--no-message-box", "--res", s.res,
                                           s.fullscreen ? "--fullscreen" : "--windowed"};
    const auto played = test_support::org_window::play_in_window(*xvfb, *xwd, s, rest, e.frames, act, wrong, args,
                                                                 c.env(), c.home.path());
    EXPECT_EQ(played.result, "") << played.err;
  }
}

// The 800 x 600 layout full screen on a screen of its size and in a window
// on 1024 x 768, the 640 x 480 layout in a window on 1280 x 1024.
TEST(OrganiserWindow, PagesTurnedAsAPlayerDoesShowThePictureRunsFrames) {
  play(PAGES, {Screen{800, 600, "800", 800, 600, true}, Screen{1024, 768, "800", 800, 600, false},
               Screen{1280, 1024, "640", 640, 480, false}});
}

TEST(OrganiserWindow, OrdersReportsClipboardAndCardShowThePictureRunsFrames) {
  play(ORDERS, {Screen{800, 600, "800", 800, 600, true}, Screen{1280, 1024, "640", 640, 480, false}});
}

}  // namespace
