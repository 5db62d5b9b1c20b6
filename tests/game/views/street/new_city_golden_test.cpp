// The street of new cities against the committed pictures
// (tests/data/street/new_city_*), pixel for pixel: two seeds, each at its
// first avenue crossing, its centre and the headquarters of the player's
// gang, at a tick of its first week when people and vehicles are in sight;
// and each city's first frame in a real window on a virtual screen.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
//
// The runs use the optimised program where the tests have one: a new city
// and its first thousand ticks take minutes in the sanitizer build.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/display/layout.hpp"
#include "platform/display/settings.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/stored_png.hpp"
#include "support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

struct Game : test_support::WithGame {
  Ran run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = args;
    all.insert(all.end(), {"--mute", "--no-video"});
    return test_support::run_program(test_support::fast_program(), all, env(), home.path());
  }
};

void check(const fs::path& png, const std::string& name, const fs::path& scratch) {
  test_support::golden::check(png, test_support::golden::area("street"), name, scratch);
}

// The places street_life finds for these seeds, and a tick of each view
// with people and vehicles in it.
TEST(NewCityStreetPictures, CrossingCentreAndHeadquartersInTheFirstWeek) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Game g;
  struct Case {
    const char* name;
    const char* seed;
    const char* at;
    const char* ticks;
  };
  const Case cases[] = {
      {"new_city_1_crossing", "1", "37,22", "2600"},      {"new_city_1_centre", "1", "102,77", "300"},
      {"new_city_1_headquarters", "1", "131,37", "1100"}, {"new_city_2_crossing", "2", "37,27", "1100"},
      {"new_city_2_centre", "2", "107,72", "700"},        {"new_city_2_headquarters", "2", "103,32", "1100"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const fs::path png = g.home / (std::string(k.name) + ".png");
    const Ran r = g.run({"--new-city", k.seed, "--ticks", k.ticks, "--view", "street", "--at", k.at, "--png",
                         png.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("street view -> " + png.string() + ": scroll "), std::string::npos) << r.out;
    check(png, k.name, g.home.path());
  }
}

// The new city of each seed in a full-screen window of the frame's size,
// paused: once the organiser is closed (O) the screen shows the street at the
// player's headquarters as the picture run of the same city does.
TEST(NewCityStreetPictures, TheFirstFrameInARealWindow) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  auto xvfb = test_support::find_program("Xvfb");
  auto xwd = test_support::find_program("xwd");
  if (!xvfb || !xwd) GTEST_SKIP() << "Xvfb or xwd is not installed";
  Game g;
  constexpr std::int32_t W = 800, H = 600;
  for (const char* seed : {"1", "2"}) {
    SCOPED_TRACE(seed);
    const std::string name = std::string("new_city_") + seed + "_window";
    const std::vector<std::string> common = {"--new-city", seed, "--paused"};
    const fs::path png = g.home / (name + ".png");
    std::vector<std::string> args = common;
    args.insert(args.end(), {"--png", png.string(), "--in-street", "--processing", "--cursor", "400,300"});
    const Ran r = g.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    check(png, name, g.home.path());
    std::ifstream f(png, std::ios::binary);
    const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(f), {}};
    const auto frame = test_support::stored_png_pixels(b, W, H);
    ASSERT_TRUE(frame);
    auto none = [](std::string_view) { return std::optional<std::uint32_t>(); };
    const std::vector<std::string> full = {"--fullscreen"};
    const auto settings = platform::display::Settings::with_args(platform::display::Settings::from_stored(none), full);
    const auto want = platform::display::shown(*frame, W, H, W, H, settings, false);

    test_support::Xvfb x;
    ASSERT_TRUE(x.start(*xvfb, W, H)) << "Xvfb did not start";
    test_support::XInput input;
    ASSERT_TRUE(input.open(x.display)) << "no XTEST input on the virtual screen";
    const std::string file = (g.home / "shot.xwd").string();
    std::string result;
    std::atomic<bool> done{false};
    std::thread player([&] {
      // The game starts in the organiser: O closes it (sent until the
      // street shows; the city is being built meanwhile).
      constexpr std::uint8_t O = 32;
      bool street = false;
      const bool moved = input.move(W / 2, H / 2);
      for (int n = 0; n < 40 && moved && !street; ++n)
        street = input.key(O, 40) &&
                 test_support::screen_shows(*xwd, x.display, file, W, H, want, std::chrono::seconds(2));
      result = !moved ? "the pointer did not move" : street ? "" : "the screen does not show the picture run's street";
      done = true;
    });
    std::vector<std::string> live = common;
    live.insert(live.end(), {"--fullscreen", "--no-intro", "--no-message-box", "--mute", "--no-video"});
    const Ran w = test_support::run_program(test_support::fast_program(), live,
                                            test_support::on_display(g.env(), x.display), g.home.path(),
                                            std::function<bool(const Ran&)>([&](const Ran&) { return done.load(); }));
    player.join();
    EXPECT_EQ(result, "") << w.err;
  }
}

}  // namespace
