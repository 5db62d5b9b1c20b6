// A game saved under a typed name from the organiser in a real SDL window on
// a virtual screen (Xvfb, skipped without it), with keys and clicks sent
// through the X server as a player gives them: the name typed into an empty
// slot, Enter ending the typing and the page keys working again, the
// overwrite question answered with Escape and then Enter, Ctrl+Q back to the
// menu; then the program started again, the save loaded from Load Game and
// its week told by the automatic save that Ctrl+Q writes, named after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/text.hpp"
#include "support/exe_run.hpp"
#include "support/org_window.hpp"
#include "support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;
using test_support::org_window::Point;

constexpr std::int32_t SW = 1024, SH = 768, FW = 640, FH = 480;
// X key codes of Xvfb's keymap.
constexpr std::uint8_t ENTER = 36, ESCAPE = 9, CONTROL = 37, F6 = 72;
constexpr std::uint8_t KEY_S = 39, KEY_Q = 24;

// The X key code of a lower-case letter or a space.
std::uint8_t letter_code(char c) {
  static constexpr std::string_view ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t FIRST[] = {24, 38, 52};
  if (c == ' ') return 65;
  for (std::size_t r = 0; r < 3; ++r)
    if (auto at = ROWS[r].find(c); at != std::string_view::npos) return std::uint8_t(FIRST[r] + at);
  return 0;
}

// A menu widget's centre from --menu-rects ("rect X Y W H button ACTION").
std::optional<Point> menu_button(const std::string& out, const std::string& action) {
  std::size_t at = 0;
  while ((at = out.find("rect ", at)) != std::string::npos) {
    const std::size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    at = end;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    char kind[32] = {}, act[64] = {};
    if (std::sscanf(line.c_str(), "rect %d %d %d %d %31s %63s", &x, &y, &w, &h, kind, act) == 6 &&
        std::string(kind) == "button" && action == act)
      return Point{x + w / 2, y + h / 2};
  }
  return std::nullopt;
}

std::optional<fs::file_time_type> written_at(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

// Whether `holds` comes true within `within`.
bool within(std::chrono::milliseconds within, const std::function<bool()>& holds) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < until) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return holds();
}

struct Player {
  test_support::XInput& x;
  Point off;
  void pause(int ms = 600) const { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void click(Point p) const {
    x.click(off.first + p.first, off.second + p.second, 40);
    pause();
  }
  void key(std::uint8_t code) const {
    x.key(code, 40);
    pause();
  }
  void ctrl(std::uint8_t code) const {
    x.press(CONTROL);
    x.key(code, 40);
    x.release(CONTROL);
    pause();
  }
  void type(std::string_view text) const {
    for (char c : text) x.key(letter_code(c), 30);
    pause();
  }
};

// One program run in a window on its own virtual screen while `play` gives
// it input; the run ends when `play` returns. "" or what went wrong.
std::string in_window(const std::string& xvfb, const test_support::WithGame& u, const std::vector<std::string>& args,
                      const std::string& up, const std::function<std::string(const Player&)>& play) {
  test_support::Xvfb server;
  if (!server.start(xvfb, SW, SH)) return "Xvfb did not start";
  test_support::XInput input;
  if (!input.open(server.display)) return "no XTEST input on the virtual screen";
  const Player p{input, {(SW - FW) / 2, (SH - FH) / 2}};
  std::string result;
  std::atomic<bool> done{false}, started{false};
  std::thread player([&] {
    for (int n = 0; n < 300 && !started; ++n) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!started) {
      result = "the window did not come up";
    } else {
      input.move(p.off.first + FW - 3, p.off.second + FH - 3);  // the window has the pointer and the keys
      p.pause(1500);
      result = play(p);
    }
    done = true;
  });
  const Ran r = test_support::run_exe(args, test_support::on_display(u.env(), server.display), u.home.path(),
                                      std::function<bool(const Ran&)>([&](const Ran& now) {
                                        if (now.err.find(up) != std::string::npos) started = true;
                                        return done.load();
                                      }));
  player.join();
  if (!result.empty()) result += "\n" + r.err;
  return result;
}

TEST(OrganiserWindow, ASaveUnderATypedNameLoadsAgainAtItsWeek) {
  auto xvfb = test_support::find_program("Xvfb");
  if (!xvfb) GTEST_SKIP() << "Xvfb is not installed";
  test_support::WithGame u;
  const fs::path base = u.home / "base.sav", saves = u.home / "Saved Games";
  // A new city two weeks on: shown as week 3, autosaved into slot 11.
  const Ran made = test_support::run_program(test_support::fast_program(),
                                             {"--new-city", "7", "--weeks", "2", "--save-out", base.string(), "--mute"},
                                             u.env(), u.home.path());
  ASSERT_EQ(made.status, 0) << made.err;

  // Where the buttons are, from picture runs given the same steps.
  auto picture = [&](const std::string& steps) {
    std::ofstream(u.home / "steps.txt") << steps << "print buttons\n";
    return test_support::run_exe({"--save", base.string(), "--png", (u.home / "p.png").string(), "--mute", "--res",
                                  "640", "--organiser", "news", "--script", (u.home / "steps.txt").string()},
                                 u.env(), u.home.path());
  };
  const Ran panel = picture("keys 0x10053\n");
  const auto slot = test_support::org_window::button_point(panel.out, "Pg(Slot(7))", FW, FH);
  ASSERT_TRUE(slot) << panel.out << panel.err;
  const Ran named = picture(base::cat("keys 0x10053\nclick ", slot->first, ",", slot->second,
                                      "\ntype later town\nkeys 13\n"));
  const auto accept = test_support::org_window::button_point(named.out, "Pg(Accept)", FW, FH);
  ASSERT_TRUE(accept) << "Accept stays off after a typed name: " << named.out << named.err;
  const Ran menu = test_support::run_exe({"--menu-png", (u.home / "m.png").string(), "--menu-rects"}, u.env(),
                                         u.home.path());
  const auto load_page = menu_button(menu.out, "LoadPage");
  ASSERT_TRUE(load_page) << menu.out << menu.err;

  const fs::path saved = saves / "later town.08", autosave = saves / "Week 3.011";
  const std::string first = in_window(
      *xvfb, u, {"--save", base.string(), "--res", "640", "--windowed", "--no-video", "--mute", "--no-message-box"},
      "direct->game", [&](const Player& p) -> std::string {
        p.key(ENTER);  // the diplomacy report
        p.ctrl(KEY_S);
        p.click(*slot);
        p.type("later town");
        p.key(ENTER);  // the typing ends: the page keys work again
        p.key(F6);
        p.click(*accept);  // on the graphs page: nothing
        if (fs::exists(saved)) return "F6 after the name did not leave the options page";
        p.ctrl(KEY_S);
        p.click(*accept);
        if (!within(std::chrono::seconds(10), [&] { return fs::exists(saved); })) return "no save under the name";
        const auto at = written_at(saved);
        // The slot holds a file now: Accept asks before overwriting it.
        p.click(*slot);
        p.key(ENTER);
        p.click(*accept);
        p.key(ESCAPE);
        p.pause(1000);
        if (written_at(saved) != at) return "Escape on the overwrite question saved";
        p.click(*accept);
        p.key(ENTER);
        if (!within(std::chrono::seconds(10), [&] { return written_at(saved) != at; }))
          return "Enter on the overwrite question did not save";
        p.ctrl(KEY_Q);  // the automatic save, then the main menu
        if (!within(std::chrono::seconds(10), [&] { return fs::exists(autosave); }))
          return "Ctrl+Q wrote no automatic save of week 3";
        return "";
      });
  ASSERT_EQ(first, "");
  for (const auto& e : fs::directory_iterator(saves))
    if (e.path().filename().string().starts_with("Week ")) fs::remove(e.path());

  const std::string second = in_window(
      *xvfb, u, {"--windowed", "--no-video", "--mute", "--no-message-box"}, "transition=menu",
      [&](const Player& p) -> std::string {
        p.click(*load_page);
        p.click({150, 45});  // the list's first row: slot 8's save
        p.key(ENTER);        // loads it
        p.pause(3000);
        p.key(ENTER);  // the diplomacy report
        p.ctrl(KEY_Q);
        if (!within(std::chrono::seconds(15), [&] { return fs::exists(autosave); }))
          return fs::exists(saves / "Week 1.011") ? "the save loaded as week 1" : "the save did not load";
        return "";
      });
  EXPECT_EQ(second, "");
}

}  // namespace
