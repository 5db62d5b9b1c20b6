// The menu's headless modes through the real program on the synthetic
// installation, its pages against the committed images, and its window on
// a virtual display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"
#include "game/mainmenu/save_fx.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;
using test_support::run_exe;

// Returns the whole file, or an empty vector when it cannot be opened, since the iterators then
// meet the end at once.
std::vector<std::uint8_t> read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A new user with the synthetic installation, a good saved game in slot 11
// and a damaged one in slot 12, both dated 5 March 2024.
struct User : test_support::WithGame {
  User() {
    // Both pairs must have one type, or the loop's braced list has no element type. std::pair
    // turns the two names, literals of unlike length, into const char*, and the contents must both
    // be byte vectors.
    for (auto [name, bytes] : {std::pair{"Saved Games/Good.011", menu_fx::save_of(40, 32, 2, 1, 2)},
                               std::pair{"Saved Games/Broken.012", std::vector<std::uint8_t>(300, 0x5A)}}) {
      auto p = home.write(name, bytes);
      // The count of seconds falls at noon UTC, so the files carry the same day in local time from
      // UTC-12 to just short of UTC+12. from_sys is needed because the file clock may count from
      // another epoch.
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
  const Case cases[] = {// The default installation has no base scene for a new city.
                        {{"--menu", "new"}, nullptr, "save \"Scene1.dat\" not found"},
                        // The menu's save holds only what the listing reads: the load refuses it.
                        {{"--menu", "load", "Good.011"}, nullptr, "Saved Games/Good.011: "},
                        // The default installation has no scenario or tutorial files.
                        {{"--menu", "scenario", "Scenario 0"}, nullptr, "save \"Scenario0.tut\" not found"},
                        {{"--menu", "tutorial", "Tutorial0.tut"}, nullptr, "save \"Tutorial0.tut\" not found"},
                        {{"--menu", "other"}, nullptr}};
  for (const Case& c : cases) {
    Ran r = u.run(c.args);
    EXPECT_EQ(r.err.find("CreateWindowEx"), std::string::npos) << r.err;
    // The failure text is looked at first, then stops_at; a case with neither, such as --menu
    // other, must end with status 0.
    if (c.says) {
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    } else if (c.stops_at) {
      EXPECT_NE(r.err.find(std::string("not built yet: ") + c.stops_at), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
    }
  }
}

TEST(MenuProgram, ClickScriptsPngAndRects) {
  User u;
  // The first click lies in the NewGame button, whose rect 223 86 195 27 spans x 223 to 417 and y
  // 86 to 112. The second leads to Options, where the script ends with nothing launched, hence
  // status 1.
  Ran none = u.run({"--menu-click", "300,98;300,348"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("--menu-click: no launch (page Options)\n"), std::string::npos) << none.err;

  const fs::path png = u.home / "main.png";
  Ran shot = u.run({"--menu-png", png.string(), "--menu-click", "300,138", "--menu-rects"});
  EXPECT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(shot.err.find("CreateWindowEx"), std::string::npos);
  EXPECT_NE(shot.out.find("menu -> " + png.string() + ": launch Some(Save(\""), std::string::npos) << shot.out;
  // rfind from position 0 can match only at the very start, so the output must begin with these
  // lines.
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
  // Clicks as x,y parted by semicolons, played from the main page. Each page is a run of its own,
  // so a deeper one repeats the clicks before it: new_game is 300,98 and options adds 300,348.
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

// Compares two PNG files pixel for pixel with Python's imaging library;
// empty when they match, else what differs.
std::string compare(const fs::path& a, const fs::path& b, const fs::path& scratch) {
  const fs::path script = scratch / "compare.py";
  // The temporary stream closes at the end of this statement, so the script is on disk before
  // Python reads it. Sizes are compared first because the pixel loop uses the first image's size
  // for both; convert('RGB') lets a palette image equal a true-colour one.
  std::ofstream(script) << "import sys\nfrom PIL import Image\n"
                           "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])\n"
                           "if a.size != b.size: print('size', a.size, b.size); sys.exit(1)\n"
                           "pa, pb = a.load(), b.load()\n"
                           "bad = [(x, y) for y in range(a.size[1]) for x in range(a.size[0]) if pa[x, y] != pb[x, y]]\n"
                           "if bad: print(len(bad), 'pixels differ, first at', bad[0], pa[bad[0]], pb[bad[0]]); sys.exit(1)\n";
  const fs::path out = scratch / "compare.txt";
  // Python's errors go to the same file as its findings, so a crash or an unreadable image also
  // comes back as text.
  const int rc = std::system(("/usr/bin/python3 '" + script.string() + "' '" + a.string() + "' '" + b.string() +
                              "' > '" + out.string() + "' 2>&1")
                                 .c_str());
  if (rc == 0) return {};
  std::ifstream f(out);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Writes the snapshot as a compressed golden image.
bool remake(const fs::path& from, const fs::path& to) {
  // The paths go in as arguments, not inside the Python code. The target's extension chooses the
  // format, and optimize shrinks a PNG without changing its pixels.
  const std::string cmd = "/usr/bin/python3 -c \"import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2], optimize=True)\" '" +
                          from.string() + "' '" + to.string() + "'";
  return std::system(cmd.c_str()) == 0;
}

TEST(MenuProgram, PagesMatchTheirImages) {
  if (std::system("/usr/bin/python3 -c 'import PIL.Image' > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  // Being set is enough, even to an empty value. The committed images are then written over and
  // not compared, so such a run does not check the pages.
  const bool remaking = std::getenv("TOLVANE_REMAKE_GOLDEN") != nullptr;
  const fs::path golden = fs::path(TOLVANE_SOURCE_DIR) / "tests/data/mainmenu";
  User u;
  for (const Snapshot& s : PAGES) {
    SCOPED_TRACE(s.name);
    const fs::path png = u.home / (std::string(s.name) + ".png");
    Ran r = u.run({"--menu-png", png.string(), "--menu-click", s.script});
    // A failed run ends the whole test, while a page that merely differs lets the later pages
    // still be compared.
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path want = golden / (std::string(s.name) + ".png");
    if (remaking) {
      EXPECT_TRUE(remake(png, want));
      continue;
    }
    ASSERT_TRUE(fs::exists(want)) << want << " is missing; remake the images (see the README)";
    EXPECT_EQ(compare(png, want, u.home.path()), "");
  }
}

TEST(MenuProgram, TheMenuWindowOnAVirtualDisplay) {
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*xvfb, 800, 600)) << "Xvfb did not start";
  User u;
  const fs::path png = u.home / "main.png";
  // The reference frame comes from a headless run, so the window is held against the same page
  // drawn without a display.
  ASSERT_EQ(u.run({"--menu-png", png.string()}).status, 0);
  auto frame = test_support::stored_png_pixels(read(png), 640, 480);
  ASSERT_TRUE(frame);
  // In a window the frame is shown as the display settings scale it to the
  // 640 x 480 client area, wherever the window lies on the screen.
  platform::display::Settings windowed;
  windowed.fullscreen = false;
  const auto want = platform::display::shown(*frame, 640, 480, 640, 480, windowed, false);
  // ox and oy place the frame's top left corner in the shot. The caller must keep the 640 x 480
  // area inside the shot, as the index is not checked here.
  auto matches = [&](const test_support::Shot& shot, std::int32_t ox, std::int32_t oy) {
    for (std::int32_t y = 0; y < 480; ++y)
      for (std::int32_t x = 0; x < 640; ++x)
        if (shot.px[std::size_t(oy + y) * std::size_t(shot.w) + std::size_t(ox + x)] != want[std::size_t(y) * 640 + x])
          return false;
    return true;
  };

  auto env = u.env();
  // The backend is replaced, not given twice. The entry must be present exactly as written, since
  // erasing at end() is undefined.
  env.erase(std::find(env.begin(), env.end(), "TOLVANE_BACKEND=headless"));
  env.insert(env.end(), {"TOLVANE_BACKEND=sdl", "SDL_VIDEODRIVER=x11", "DISPLAY=:" + std::to_string(x.display)});
  // The program runs until the test has its screenshot.
  std::string result = "no screenshot";
  // Atomic because the shooter sets it while the run below polls it. result needs no lock: this
  // thread reads it only after the join.
  std::atomic<bool> done{false};
  std::thread shooter([&] {
    const std::string file = (u.home / "shot.xwd").string();
    const std::string cmd = *xwd + " -root -silent -display :" + std::to_string(x.display) + " -out " + file;
    // At least 15 seconds in all (60 * 250 ms). The program needs time to start and draw, so a
    // failed, unreadable or wrongly sized shot only leads to another try.
    for (int attempt = 0; attempt < 60; ++attempt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      if (std::system(cmd.c_str()) != 0) continue;
      auto shot = test_support::read_xwd(file);
      if (!shot || shot->w != 800 || shot->h != 600) continue;
      result = "the menu's frame is not on the screen";
      // 600 - 480 = 120 and 800 - 640 = 160 are the last offsets at which the frame fits. A match
      // empties result, which ends both loops and then the attempts.
      for (std::int32_t oy = 0; oy <= 120 && !result.empty(); ++oy)
        for (std::int32_t ox = 0; ox <= 160 && !result.empty(); ++ox)
          if (matches(*shot, ox, oy)) result.clear();
      if (result.empty()) break;
    }
    // Set after the last failed attempt too, or the program would get no signal to stop.
    done = true;
  });
  Ran r = run_exe({"--no-intro", "--mute", "--windowed", "--no-message-box"}, env, u.home.path(),
                  std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
  // The thread uses locals by reference, so it must end before they go and before result is read.
  shooter.join();
  EXPECT_NE(r.err.find("transition=menu"), std::string::npos) << r.err;
  EXPECT_EQ(result, "");
}

}  // namespace
