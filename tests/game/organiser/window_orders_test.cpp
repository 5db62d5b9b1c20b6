// Picking a new order's target on the city. Without the organiser's art the
// lieutenants page falls back to its plain layout, whose orders form has a
// "Map" button; it puts the organiser aside and the city plan asks for the
// pick. The click scripts tests/data/organiser/orders/map_pick_RES.txt go
// from the newspaper to that plan; their last frames, with the pointer
// resting below the plan, are the committed pictures. The same
// clicks sent through the X server to a real SDL window on a virtual screen
// (Xvfb and xwd, skipped without them) show, click by click, what the
// picture runs of the clicks so far show, and at the end the committed
// picture.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/text.hpp"
#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/org_window.hpp"
#include "support/saved_city.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;
using test_support::org_window::Point;
using test_support::org_window::Screen;

// The street city over an installation without the newspaper's art.
struct PlainStreet : test_support::SavedCity {
  PlainStreet() : SavedCity("street-40x32.sav", test_support::CityExt::Records) {
    for (const char* res : {"800", "640"}) fs::remove(game / "Graphics/Interface" / res / "Newspaper.bmp");
  }
};

const fs::path FOLDER = test_support::golden::area("organiser/orders");

// Where the pointer rests after each click: clear of buttons, and far
// enough from the frame's edges that the plan does not scroll under it.
Point rest_of(const Screen& s) { return {s.fw / 2, s.fh - 24}; }

// The lines of the script for the layout.
std::vector<std::string> script_lines(const char* res) {
  std::ifstream f(FOLDER / base::cat("map_pick_", res, ".txt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(f, l);) lines.push_back(l);
  return lines;
}

// A picture run of the script's lines before `end`, the pointer at `rest`.
Ran picture(const PlainStreet& c, const char* res, const std::vector<std::string>& lines, std::size_t end, Point rest,
            const fs::path& png) {
  const fs::path script = c.home / "steps.txt";
  {
    std::ofstream out(script);
    for (std::size_t i = 0; i < end && i < lines.size(); ++i) out << lines[i] << "\n";
  }
  return test_support::run_exe({"--save", c.save.string(), "--png", png.string(), "--mute", "--res", res, "--script",
                                script.string(), "--cursor", base::cat(rest.first, ",", rest.second)},
                               c.env(), c.home.path());
}

TEST(OrdersPictures, MapPickPutsTheOrganiserAside) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  PlainStreet c;
  for (const Screen& s : {Screen{800, 600, "800", 800, 600, true}, Screen{640, 480, "640", 640, 480, true}}) {
    SCOPED_TRACE(s.res);
    const std::vector<std::string> lines = script_lines(s.res);
    ASSERT_FALSE(lines.empty());
    const std::string name = base::cat("map_pick_", s.res);
    const fs::path png = c.home / (name + ".png");
    const Ran r = picture(c, s.res, lines, lines.size(), rest_of(s), png);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // The organiser is parked: the run ends on the plan, not on a page.
    EXPECT_EQ(r.out.find("organiser page"), std::string::npos) << r.out;
    test_support::golden::check(png, FOLDER, name, c.home.path());
  }
}

// The window's frame as presented.
std::optional<std::vector<std::uint32_t>> shown(const fs::path& png, const Screen& s) {
  std::ifstream f(png, std::ios::binary);
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
  const auto frame = test_support::stored_png_pixels(b, s.fw, s.fh);
  if (!frame) return std::nullopt;
  auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
  const std::vector<std::string> mode = {s.fullscreen ? "--fullscreen" : "--windowed"};
  const auto settings = platform::display::Settings::with_args(platform::display::Settings::from_stored(none), mode);
  return platform::display::shown(*frame, s.fw, s.fh, s.fw, s.fh, settings, false);
}

// The clicks of the script, and the frames the window must show: the
// newspaper, then one after each click, the last the committed picture's.
struct Expected {
  std::vector<Point> clicks;
  std::vector<std::vector<std::uint32_t>> frames;
  std::string error;
};

Expected expected(const PlainStreet& c, const Screen& s) {
  Expected e;
  const std::vector<std::string> lines = script_lines(s.res);
  std::vector<std::size_t> ends;  // the line after each click
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Point p;
    if (std::sscanf(lines[i].c_str(), "click %d,%d", &p.first, &p.second) == 2) {
      e.clicks.push_back(p);
      ends.push_back(i + 1);
    }
  }
  if (lines.empty() || lines[0] != "organiser news" || e.clicks.empty()) {
    e.error = "the script does not start on the newspaper with clicks";
    return e;
  }
  ends.insert(ends.begin(), 1);
  ends.back() = lines.size();
  for (std::size_t k = 0; k < ends.size(); ++k) {
    const fs::path png = c.home / base::cat("step", k, "_", s.res, ".png");
    const Ran r = picture(c, s.res, lines, ends[k], rest_of(s), png);
    if (r.status != 0) {
      e.error = base::cat("the picture run to line ", ends[k], " failed: ", r.out, r.err);
      return e;
    }
    const std::string name = base::cat("map_pick_", s.res);
    if (k + 1 == ends.size() && test_support::golden::have_pil())
      if (std::string d = test_support::golden::compare(png, FOLDER / (name + ".png"), c.home.path()); !d.empty()) {
        e.error = base::cat("the whole script's frame is not ", name, ".png: ", d);
        return e;
      }
    auto frame = shown(png, s);
    if (!frame) {
      e.error = base::cat(png.string(), " is not a ", s.fw, " x ", s.fh, " picture");
      return e;
    }
    if (!e.frames.empty() && *frame == e.frames.back()) {
      e.error = base::cat("the click before line ", ends[k], " leaves the frame as it was");
      return e;
    }
    e.frames.push_back(std::move(*frame));
  }
  return e;
}

void play(std::initializer_list<Screen> screens) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  PlainStreet c;
  for (const Screen& s : screens) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", layout " << s.res);
    const Expected e = expected(c, s);
    ASSERT_EQ(e.error, "");
    const auto click = [&](std::size_t i, test_support::XInput& input, Point off) {
      input.click(off.first + e.clicks[i - 1].first, off.second + e.clicks[i - 1].second, 40);
    };
    const auto wrong = [&](std::size_t i) {
      if (i == 0) return std::string("the newspaper is not the picture run's");
      if (i == e.clicks.size()) return std::string("the plan of the pick is not the committed picture");
      return base::cat("after the click at ", e.clicks[i - 1].first, ",", e.clicks[i - 1].second,
                       " the screen is not the picture run's frame");
    };
    const std::vector<std::string> args = {"--save", c.save.string(), "--mute", "--no-video", "--no-intro",
                                           "--no-message-box", "--res", s.res,
                                           s.fullscreen ? "--fullscreen" : "--windowed"};
    const auto played = test_support::org_window::play_in_window(*xvfb, *xwd, s, rest_of(s), e.frames, click, wrong,
                                                                 args, c.env(), c.home.path());
    EXPECT_EQ(played.result, "") << played.err;
  }
}

// The 800 x 600 layout full screen on a screen of its size, the 640 x 480
// layout in a window on 1024 x 768.
TEST(OrdersWindow, MapPickShowsThePlanOfTheCommittedPicture) {
  play({Screen{800, 600, "800", 800, 600, true}, Screen{1024, 768, "640", 640, 480, false}});
}

}  // namespace
