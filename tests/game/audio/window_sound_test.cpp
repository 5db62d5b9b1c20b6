// What a player hears, from the real program in a window on a virtual
// screen with SDL's "disk" audio driver, which writes what the device plays
// into a file (22050 Hz, 16-bit stereo): the main menu's music goes on past
// its first track's first seconds, and a running street is heard with the
// music switched off. Skipped without Xvfb.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/exe_run.hpp"
#include "support/org_window.hpp"
#include "support/saved_city.hpp"
#include "support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::Ran;

constexpr std::size_t SECOND = 22'050 * 4;  // bytes of one second of output
constexpr double HEARD = 40;                // RMS of a second that is heard

// The RMS of each whole second of the output file.
std::vector<double> loudness(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<double> out;
  for (std::size_t s = 0; (s + 1) * SECOND <= b.size(); ++s) {
    double sum = 0;
    for (std::size_t i = s * SECOND; i < (s + 1) * SECOND; i += 2) {
      const auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(b[i]) | static_cast<std::uint8_t>(b[i + 1]) << 8);
      sum += double(v) * v;
    }
    out.push_back(std::sqrt(sum / (SECOND / 2)));
  }
  return out;
}

std::string listing(const std::vector<double>& v) {
  std::string s;
  for (double x : v) s += std::to_string(static_cast<int>(x)) + " ";
  return s;
}

std::size_t heard(const std::vector<double>& v, std::size_t from) {
  std::size_t n = 0;
  for (std::size_t i = from; i < v.size(); ++i) n += v[i] >= HEARD;
  return n;
}

struct Heard : test_support::SavedCity {
  std::optional<std::string> xvfb = test_support::find_program("Xvfb");
  fs::path out = home / "out.raw";

  Heard() {
    // The music switched off, so that only the street is heard.
    home.write("config/tolvane/registry", "V\tSOFTWARE\\Tolvane\tMIXER_CD_MUTE\t4\t4\t01000000\n");
  }
  std::vector<std::string> sound_env(int display) const {
    auto e = test_support::on_display(env(), display);
    e.push_back("SDL_AUDIODRIVER=disk");
    e.push_back("SDL_DISKAUDIOFILE=" + out.string());
    return e;
  }
  std::size_t seconds_out() const {
    std::error_code ec;
    const auto n = fs::file_size(out, ec);
    return ec ? 0 : static_cast<std::size_t>(n / SECOND);
  }
};

TEST(HeardInAWindow, MenuMusicPlaysOn) {
  Heard h;
  if (!h.xvfb) GTEST_SKIP() << "no Xvfb";
  fs::remove(h.home / "config/tolvane/registry");
  test_support::Xvfb x;
  ASSERT_TRUE(x.start(*h.xvfb, 800, 600));
  const Ran r = test_support::run_program(test_support::fast_program(), {"--windowed", "--no-intro"},
                                          h.sound_env(x.display), h.home.path(),
                                          [&](const Ran&) { return h.seconds_out() >= 8; });
  const auto v = loudness(h.out);
  ASSERT_GE(v.size(), 8u) << r.err;
  // The menu's track lasts a minute: every second after the first is heard.
  EXPECT_EQ(heard(v, 1), v.size() - 1) << listing(v);
}

// A street week in a window, started by the arguments `start`: the street
// button's place from a picture run of the organiser, then the newspaper's
// report, the street and "Begin the week?" answered as a player does; the
// loudness of each second from the week's start on.
struct StreetRun {
  std::size_t started_at = 0;
  std::vector<double> seconds;
  std::string err;
};

StreetRun street_week(Heard& h, const std::vector<std::string>& start, std::size_t street_seconds) {
  StreetRun out;
  std::vector<std::string> print = start;
  print.insert(print.end(), {"--png", (h.home / "p.png").string(), "--mute", "--res", "800", "--script",
                             h.home.write("print.txt", "organiser news\nprint buttons\n").string()});
  const Ran buttons = test_support::run_program(test_support::fast_program(), print, h.env(), h.home.path());
  const auto street = test_support::org_window::button_point(buttons.out, "HitStreets", 800, 600);
  EXPECT_TRUE(street) << buttons.out << buttons.err;
  if (!street) return out;
  test_support::Xvfb x;
  const bool on = x.start(*h.xvfb, 800, 600);
  EXPECT_TRUE(on);
  if (!on) return out;
  test_support::XInput input;
  const bool typing = input.open(x.display);
  EXPECT_TRUE(typing);
  if (!typing) return out;
  std::atomic<bool> up{false};
  std::atomic<std::size_t> started_at{0};
  std::thread player([&] {
    for (int n = 0; n < 300 && !up; ++n) std::this_thread::sleep_for(100ms);
    std::this_thread::sleep_for(1500ms);
    constexpr std::uint8_t ENTER = 36;
    input.move(400, 300);
    input.key(ENTER, 40);  // the newspaper's report
    std::this_thread::sleep_for(700ms);
    input.click(street->first, street->second, 40);
    std::this_thread::sleep_for(700ms);
    input.key(ENTER, 40);  // "Begin the week?"
    started_at = h.seconds_out() + 2;
  });
  std::vector<std::string> args = {"--windowed", "--no-intro"};
  args.insert(args.end(), start.begin(), start.end());
  const Ran r = test_support::run_program(
      test_support::fast_program(), args, h.sound_env(x.display), h.home.path(), [&](const Ran& now) {
        if (now.err.find("direct->game") != std::string::npos) up = true;
        return started_at != 0 && h.seconds_out() >= started_at + street_seconds;
      });
  player.join();
  out.started_at = started_at;
  out.seconds = loudness(h.out);
  out.err = r.err;
  return out;
}

TEST(HeardInAWindow, StreetIsHeard) {
  struct Case {
    const char* what;
    bool new_city;
  };
  // Both streets are heard in more than half the seconds of the run: the
  // saved city's cars and trucks are written under way, and a new city's
  // traffic carries its modes from the start.
  const Case cases[] = {
      {"full-40x32", false},
      {"a new city", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Heard h;
    if (!h.xvfb) GTEST_SKIP() << "no Xvfb";
    const std::vector<std::string> start =
        c.new_city ? std::vector<std::string>{"--new-city", "8"} : std::vector<std::string>{"--save", h.save.string()};
    constexpr std::size_t STREET_SECONDS = 15;
    const StreetRun run = street_week(h, start, STREET_SECONDS);
    ASSERT_NE(run.started_at, 0u) << run.err;
    ASSERT_GE(run.seconds.size(), run.started_at + STREET_SECONDS) << run.err;
    const std::size_t n = heard(run.seconds, run.started_at), of = run.seconds.size() - run.started_at;
    EXPECT_GT(2 * n, of) << listing(run.seconds);
  }
}

}  // namespace
