// Click and key scripts through the real program on the synthetic street
// city: the organiser's tabs and hot keys, the end of the turn and the
// automatic save. The points come from an organiser drawn in this process
// over the same installation, so that a layout change does not break them.
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/organiser/base/draw.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/shell/crt.hpp"
#include "game/shell/names.hpp"
#include "game/ui/portrait.hpp"
#include "support/exe_run.hpp"
#include "support/saved_city.hpp"
#include "support/scoped.hpp"
#include "support/synth_install.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::NAV_PAGES;
using game::organiser::Organiser;
using game::organiser::Page;
using test_support::Ran;

using Point = std::pair<std::int32_t, std::int32_t>;

std::vector<std::uint8_t> bytes_of(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// A new user with the suite's synthetic installation and its street city.
struct Player : test_support::CityUser {
  explicit Player(fs::path root) : CityUser(std::move(root), "street-40x32.sav") {}
  Ran run(const std::string& png, const std::vector<std::string>& more) const {
    std::vector<std::string> args = {"--save", city.string(), "--png", (home / png).string(), "--mute", "--no-video"};
    args.insert(args.end(), more.begin(), more.end());
    return test_support::run_exe(args, env(), home.path());
  }
};

// The tests share one installation, so that the organiser's process-wide
// art and records drawn here are those of the program's runs.
using OrganiserScripts = test_support::InstallSuite<struct OrganiserScriptsTag>;

// The organiser over the city in this process, as start-up prepares it.
struct InProcess : test_support::OrgHere {
  explicit InProcess(const Player& p) : OrgHere(p.game, p.city) {}
  void on(Page p) {
    o.page = p;
    draw();
  }
};

std::string at(Point p) { return base::cat(p.first, ",", p.second); }

// The clicks that turn from the lieutenants page to `target` by tabs: its
// own tab there, else through one other tab page whose strip reaches it.
std::optional<std::string> tab_clicks(InProcess& in, std::size_t target) {
  in.on(Page::Lieutenants);
  if (auto p = in.point_of(Btn::nav(static_cast<std::uint8_t>(target)))) return at(*p);
  for (std::size_t via = 1; via < NAV_PAGES.size(); ++via) {
    if (via == target) continue;
    in.on(Page::Lieutenants);
    const auto first = in.point_of(Btn::nav(static_cast<std::uint8_t>(via)));
    if (!first) continue;
    in.on(NAV_PAGES[via]);
    if (auto p = in.point_of(Btn::nav(static_cast<std::uint8_t>(target)))) return at(*first) + ";" + at(*p);
  }
  return std::nullopt;
}

// A run that ended at a step not built yet: its name, else empty.
std::string stop_of(const Ran& r) {
  const std::string mark = "not built yet: ";
  const auto i = r.err.find(mark);
  if (i == std::string::npos) return {};
  return r.err.substr(i + mark.size(), r.err.find('\n', i) - i - mark.size());
}

std::string page_line(Page p) { return base::cat("organiser page ", p.name(), "\n"); }

// Each tab page reached from the lieutenants page by clicks on its tab and
// by its hot key (F1 to F8) ends on that page, showing the same frame.
TEST_F(OrganiserScripts, TabsAndHotKeysTurnToEachPage) {
  Player u(dir_->path());
  InProcess in(u);
  ASSERT_TRUE(in.ready());
  std::vector<std::string> stops;
  for (std::size_t k = 0; k < NAV_PAGES.size(); ++k) {
    const Page want = NAV_PAGES[k];
    SCOPED_TRACE(std::string(want.name()));
    const std::optional<std::string> clicks = tab_clicks(in, k);
    ASSERT_TRUE(clicks) << "no tab strip reaches the tab";
    const std::string name(want.name());
    const Ran clicked = u.run(name + "_click.png", {"--organiser", "lieutenants", "--click", *clicks});
    const Ran keyed = u.run(name + "_key.png", {"--organiser", "lieutenants", "--keys", base::cat(0x70 + k)});
    bool stopped = false;
    for (const Ran* r : {&clicked, &keyed}) {
      if (const std::string stop = stop_of(*r); !stop.empty()) {
        stops.push_back(base::cat(name, ": ", stop));
        stopped = true;
        continue;
      }
      EXPECT_EQ(r->status, 0) << r->err;
      EXPECT_NE(r->out.find(page_line(want)), std::string::npos) << r->out;
    }
    if (!stopped) {
      EXPECT_EQ(bytes_of(u.home / (name + "_click.png")), bytes_of(u.home / (name + "_key.png")));
    }
  }
  if (!stops.empty()) {
    std::string all;
    for (const std::string& s : stops) all += "\n  " + s;
    GTEST_SKIP() << "runs stopped at steps not built yet:" << all;
  }
}

// The page whose "hit the streets" button a click reaches, with its point.
std::optional<std::pair<Page, Point>> streets_button(InProcess& in) {
  for (Page p : NAV_PAGES) {
    in.on(p);
    if (auto pt = in.point_of(Btn::of(Btn::Kind::HitStreets))) return std::pair{p, *pt};
  }
  return std::nullopt;
}

// The week-start box's confirming button once the turn is ended there.
std::optional<Point> begin_week_answer(InProcess& in, Point streets) {
  in.o.click(*in.s, streets.first, streets.second);
  in.o.release(*in.s, streets.first, streets.second);
  in.o.update(*in.s);
  in.draw();
  for (const game::organiser::confirm::OrgBox& b : in.o.boxes)
    if (auto p = in.point_of(Btn::box_btn(b.id, 0))) return p;
  return std::nullopt;
}

std::string script(const Player& u, const std::string& name, const std::string& text) {
  std::ofstream(u.home / name) << text;
  return name;
}

// Ending the turn by its button and answering the week-start box closes the
// organiser without an automatic save, and the street week runs on.
TEST_F(OrganiserScripts, EndingTheTurnStartsTheStreetWeek) {
  Player u(dir_->path());
  InProcess in(u);
  ASSERT_TRUE(in.ready());
  const auto streets = streets_button(in);
  ASSERT_TRUE(streets) << "no page's button ends the turn by a click";
  const auto answer = begin_week_answer(in, streets->second);
  ASSERT_TRUE(answer) << "no week-start box after the button";

  const std::string page(streets->first.name());
  const Ran r = u.run("end.png", {"--organiser", base::lower_ascii(page), "--click", at(streets->second) + ";" + at(*answer),
                                  "--script", script(u, "ticks.txt", "print boxes\nsave before.sav\nticks 600\nsave after.sav\n")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("organiser page "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("boxes: 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ticks 600: week "), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(u.home / "Saved Games" / "Week 1.011")) << "saved without --autosave";
  // The street's week ran: the game after the ticks is another.
  const std::vector<std::uint8_t> before = bytes_of(u.home / "Saved Games" / "before.sav"),
                                  after = bytes_of(u.home / "Saved Games" / "after.sav");
  ASSERT_FALSE(before.empty() || after.empty()) << r.out;
  EXPECT_NE(before, after);
}

// With --autosave the end of the turn writes the automatic save into slot
// 11 in even weeks and 12 in odd ones; when the saves folder cannot take it
// the error box shows, "autosave: " goes to standard error and the earlier
// file stays whole.
TEST_F(OrganiserScripts, AutosaveIntoItsSlotAndAFolderThatRefusesIt) {
  Player u(dir_->path());
  InProcess in(u);
  ASSERT_TRUE(in.ready());
  const auto streets = streets_button(in);
  ASSERT_TRUE(streets);
  const auto answer = begin_week_answer(in, streets->second);
  ASSERT_TRUE(answer);
  const std::uint32_t week = in.s->world.week;
  const fs::path saves = u.home / "Saved Games";
  const fs::path file = saves / base::cat("Week ", week + 1, week % 2 == 0 ? ".011" : ".012");
  const std::vector<std::string> args = {"--organiser", base::lower_ascii(std::string(streets->first.name())), "--autosave",
                                         "--click", at(streets->second) + ";" + at(*answer)};

  const Ran saved = u.run("auto.png", args);
  ASSERT_EQ(saved.status, 0) << saved.err;
  ASSERT_TRUE(fs::exists(file)) << saved.out;
  EXPECT_EQ(saved.err.find("autosave: "), std::string::npos) << saved.err;
  EXPECT_EQ(saved.out.find("organiser page "), std::string::npos) << saved.out;
  auto loaded = game::session::Session::load(in.dir, file.string());
  EXPECT_TRUE(loaded) << loaded.error();

  // The earlier file as it was; the folder read-only, and where permissions
  // do not bind (a root user) the part file's place taken by a folder.
  const std::vector<std::uint8_t> earlier = bytes_of(file);
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
  std::optional<fs::path> blocker;
  if (::access(saves.c_str(), W_OK) == 0) {
    blocker = saves / ("." + file.filename().string() + ".tolvane-part");
    fs::create_directory(*blocker);
  }
  std::vector<std::string> failing = args;
  failing.insert(failing.end(), {"--script", script(u, "boxes.txt", "print boxes\n")});
  const Ran refused = u.run("refused.png", failing);
  fs::permissions(saves, fs::perms::owner_all);
  EXPECT_EQ(refused.status, 0) << refused.err;
  EXPECT_NE(refused.err.find("autosave: "), std::string::npos) << refused.err;
  EXPECT_NE(refused.out.find("boxes: 1\n"), std::string::npos) << refused.out;
  EXPECT_NE(refused.out.find(page_line(streets->first)), std::string::npos) << "the error box keeps it open";
  EXPECT_EQ(bytes_of(file), earlier);
  if (blocker) fs::remove(*blocker);
}

}  // namespace
