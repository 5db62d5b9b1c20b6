// The menu's headless modes through the real program on the synthetic
// installation, its pages against the committed images, and its window on
// a virtual display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"
#include "game/menu/save_fx.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;
using test_support::run_exe;

std::vector<std::uint8_t> read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A new user with the synthetic installation, a good saved game in slot 11
// and a damaged one in slot 12, both dated 5 March 2024.
struct User : test_support::WithGame {
  User() {
    for (auto [name, bytes] : {std::pair{"Saved Games/Good.011", menu_fx::save_of(40, 32, 2, 1, 2)},
                               std::pair{"Saved Games/Broken.012", std::vector<std::uint8_t>(300, 0x5A)}}) {
      auto p = home.write(name, bytes);
      fs::last_write_time(p, fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1709640000))));
    }
  }
  Ran run(const std::vector<std::string>& args) const { return run_exe(args, env(), home.path()); }
};

TEST(MenuProgram, MenuWordsLaunchWithoutAWindow) {
  User u;
  struct Case {
    std::vector<std::string> args;
    const char* stops_at;  // the session maker not built yet, or none for a quit
    const char* says = nullptr;  // or the text the launch fails with
  };
  const Case cases[] = {// A new city over the installation's base scene is built whole and
                        // saved before its first week.
                        {{"--menu", "new", "--seed", "7", "--save-out", "New.sav"}, nullptr},
                        // The menu's save holds only what the listing reads: the load refuses it.
                        {{"--menu", "load", "Good.011"}, nullptr, "Saved Games/Good.011: "},
                        // The default installation has the scenarios and the tutorials of
                        // its lists, which start and are saved before a week.
                        {{"--menu", "scenario", "Scenario 0", "--weeks", "0", "--save-out", "Scen.sav"}, nullptr},
                        {{"--menu", "scenario", "Scenario9.tut"}, nullptr, "save \"Scenario9.tut\" not found"},
                        {{"--menu", "tutorial", "Tutorial0.tut", "--weeks", "0", "--save-out", "Tut.sav"}, nullptr},
                        {{"--menu", "tutorial", "Tutorial7.tut"}, nullptr, "tutorial \"Tutorial7.tut\" not found (Tutorials)"},
                        {{"--menu", "other"}, nullptr}};
  for (const Case& c : cases) {
    Ran r = u.run(c.args);
    EXPECT_EQ(r.err.find("CreateWindowEx"), std::string::npos) << r.err;
    if (c.says) {
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    } else if (c.stops_at) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(std::string("not built yet: ") + c.stops_at), std::string::npos) << r.err;
      EXPECT_TRUE(u.reports().empty());
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
    }
  }
}

TEST(MenuProgram, ClickScriptsPngAndRects) {
  User u;
  Ran none = u.run({"--menu-click", "300,98;300,348", "--save-out", (u.home / "none.sav").string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("--menu-click: no launch (page Options)\n"), std::string::npos) << none.err;

  const fs::path png = u.home / "main.png";
  Ran shot = u.run({"--menu-png", png.string(), "--menu-click", "300,138", "--menu-rects"});
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.err.find("CreateWindowEx"), std::string::npos);
  EXPECT_NE(shot.out.find("menu -> " + png.string() + ": launch Some(Save(\""), std::string::npos) << shot.out;
  EXPECT_EQ(shot.out.rfind("page Main\nbg Graphics/Menu/Main Menu.bmp\nrect 223 86 195 27 button NewGame\n", 0), 0u)
      << shot.out;
  EXPECT_NE(shot.out.find("rect 9 9 130 47 version\n"), std::string::npos);
  ASSERT_TRUE(fs::exists(png));
  if (auto pngcheck = test_support::find_program("pngcheck")) {
    EXPECT_EQ(std::system((*pngcheck + " -q '" + png.string() + "'").c_str()), 0);
  }
  EXPECT_TRUE(test_support::stored_png_pixels(read(png), 640, 480));

  Ran bad = u.run({"--menu-png", (u.home / "no/such/x.png").string()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("no/such/x.png: "), std::string::npos) << bad.err;
}

// The pages reachable with the extended options off, by click script.
struct Snapshot {
  const char* name;
  const char* script;
};
constexpr Snapshot PAGES[] = {
    {"main", ""},
    {"hall_of_fame", "300,298"},
    {"top_gangsters", "300,298;100,450"},
    {"new_game", "300,98"},
    {"change_details", "300,98;300,156;300,236"},
    {"options", "300,98;300,348"},
    {"scenarios", "300,98;300,348;300,58;100,60"},
    {"short_game", "300,98;300,348;500,58;300,180"},
    {"advanced", "300,98;300,348;300,450;210,75"},
    {"load_good", "300,178;100,42"},
    {"load_damaged", "300,178;100,58"},
    {"tutorials", "300,258;100,40"},
    {"overview", "300,258;300,450;wait"},
    {"video", "300,338"},
};

using test_support::golden::compare;
using test_support::golden::remake;

TEST(MenuProgram, PagesMatchTheirImages) {
  if (std::system("/usr/bin/python3 -c 'import PIL.Image' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  const bool remaking = std::getenv("TOLVANE_REMAKE_GOLDEN") != nullptr;
  const fs::path golden = fs::path(TOLVANE_SOURCE_DIR) / "tests/data/mainmenu";
  User u;
  for (const Snapshot& s : PAGES) {
    SCOPED_TRACE(s.name);
    const fs::path png = u.home / (std::string(s.name) + ".png");
    Ran r = u.run({"--menu-png", png.string(), "--menu-click", s.script});
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path want = golden / (std::string(s.name) + ".png");
    if (remaking) {
      EXPECT_TRUE(remake(png, want));
      continue;
    }
    ASSERT_TRUE(fs::exists(want)) << want << " is missing; remake the images (see docs/testing.md)";
    EXPECT_EQ(compare(png, want, u.home.path()), "");
  }
}

// The menu's window on a virtual screen: a screenshot of the whole screen
// once it shows `want` (screen-sized), or why not.
std::string shown_on_screen(const User& u, const std::string& xvfb, const std::string& xwd, std::int32_t sw,
                            std::int32_t sh, const std::vector<std::string>& args,
                            const std::function<bool(const test_support::Shot&)>& shows) {
  test_support::Xvfb x;
  if (!x.start(xvfb, sw, sh)) return "Xvfb did not start";
  const auto env = test_support::on_display(u.env(), x.display);
  // The program runs until the test has its screenshot.
  std::string result = "no screenshot";
  std::atomic<bool> done{false};
  std::thread shooter([&] {
    const std::string file = (u.home / "shot.xwd").string();
    const std::string cmd = xwd + " -root -silent -display :" + std::to_string(x.display) + " -out " + file;
    for (int attempt = 0; attempt < 60; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (std::system(cmd.c_str()) != 0) continue;
      auto shot = test_support::read_xwd(file);
      if (!shot || shot->w != sw || shot->h != sh) continue;
      result = "the screen does not show the menu's frame as it should";
      if (shows(*shot)) {
        result.clear();
        break;
      }
    }
    done = true;
  });
  std::vector<std::string> all = {"--no-intro", "--mute", "--no-message-box"};
  all.insert(all.end(), args.begin(), args.end());
  Ran r = run_exe(all, env, u.home.path(), std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
  shooter.join();
  if (r.err.find("transition=menu") == std::string::npos) return "the menu did not start: " + r.err;
  return result;
}

TEST(MenuProgram, TheMenuWindowOnVirtualScreens) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  User u;
  const fs::path png = u.home / "main.png";
  ASSERT_EQ(u.run({"--menu-png", png.string()}).status, 0);
  auto frame = test_support::stored_png_pixels(read(png), 640, 480);
  ASSERT_TRUE(frame);
  const auto rgb = [](std::uint32_t p) { return p & 0xFFFFFFu; };
  // The settings the program has with these options and nothing stored.
  auto settings = [](const std::vector<std::string>& args) {
    auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
    return platform::display::Settings::with_args(platform::display::Settings::from_stored(none), args);
  };

  struct Screen {
    std::int32_t w, h;
  };
  for (Screen s : {Screen{1280, 1024}, Screen{1024, 768}, Screen{800, 600}}) {
    SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
    // A window shows the frame 1:1 in its 640 x 480 client area, wherever
    // it lies on the screen.
    const auto in_window = platform::display::shown(*frame, 640, 480, 640, 480, settings({"--windowed"}), false);
    auto window_at = [&](const test_support::Shot& shot, std::int32_t ox, std::int32_t oy) {
      for (std::int32_t y = 0; y < 480; ++y)
        for (std::int32_t x = 0; x < 640; ++x)
          if (rgb(shot.px[std::size_t(oy + y) * std::size_t(shot.w) + std::size_t(ox + x)]) !=
              rgb(in_window[std::size_t(y) * 640 + x]))
            return false;
      return true;
    };
    EXPECT_EQ(shown_on_screen(u, *xvfb, *xwd, s.w, s.h, {"--windowed"},
                              [&](const test_support::Shot& shot) {
                                for (std::int32_t oy = 0; oy + 480 <= s.h; ++oy)
                                  for (std::int32_t ox = 0; ox + 640 <= s.w; ++ox)
                                    if (window_at(shot, ox, oy)) return true;
                                return false;
                              }),
              "");
    // Full screen covers the whole screen with the frame scaled as the
    // display settings say: whole and centred, black around it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fullscreen"}, {"--fullscreen", "--display", "integer"}}) {
      SCOPED_TRACE(args.back());
      const auto want = platform::display::shown(*frame, 640, 480, s.w, s.h, settings(args), false);
      EXPECT_EQ(shown_on_screen(u, *xvfb, *xwd, s.w, s.h, args,
                                [&](const test_support::Shot& shot) {
                                  for (std::size_t i = 0; i < want.size(); ++i)
                                    if (rgb(shot.px[i]) != rgb(want[i])) return false;
                                  return true;
                                }),
                "");
    }
  }
}

}  // namespace
