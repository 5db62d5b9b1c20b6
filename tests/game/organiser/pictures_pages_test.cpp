// The newspaper's section view, the graphs as lines and the options page
// with each panel open, reached by clicks through the real program's
// picture mode on the full city at both screen sizes, against the committed
// pictures (tests/data/organiser). TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "game/organiser/base/pages/buttons.hpp"
#include "pages_run.hpp"
#include "support/golden.hpp"

namespace {

namespace fs = std::filesystem;
using game::organiser::Btn;
using game::organiser::Page;
using game::organiser::pages::OptPanel;
using game::organiser::pages::PgBtn;
using pages_run::Point;
using test_support::Ran;

using PagePictures = test_support::InstallSuite<struct PagePicturesTag>;
using K = PgBtn::Kind;

struct Shot {
  const char* name;
  const char* page;
  Page at;
  std::vector<PgBtn> presses;
};

// The first newspaper section whose button the front page shows.
std::optional<PgBtn> a_section(pages_run::InProcess& in) {
  for (std::int64_t v = 0; v < 6; ++v)
    if (in.point_of(Btn::pg({K::Section, v}))) return PgBtn{K::Section, v};
  return std::nullopt;
}

// The clicks on the buttons in turn, pressed in process; none when one has
// no point.
std::optional<std::vector<Point>> press_all(pages_run::InProcess& in, Page at, const std::vector<PgBtn>& presses) {
  in.o = game::organiser::Organiser::make();
  in.o.page = at;
  in.draw();
  std::vector<Point> points;
  for (const PgBtn& b : presses) {
    const auto p = in.press(Btn::pg(b));
    if (!p) {
      std::string shown;
      for (const std::string& l : in.o.button_list()) shown += "\n  " + l;
      ADD_FAILURE() << "no point for " << game::organiser::debug_form(Btn::pg(b)) << "; the buttons:" << shown;
      return std::nullopt;
    }
    points.push_back(*p);
  }
  return points;
}

struct Pictures {
  pages_run::User u;
  fs::path golden = test_support::golden::area("organiser");
  explicit Pictures(const fs::path& root) : u(root, "full-40x32.sav") {}
  // The shots at both sizes over `save`.
  void take(const std::vector<Shot>& shots, const std::optional<fs::path>& save) {
    for (const char* res : {"800", "640"}) {
      const bool small = res == std::string_view("640");
      pages_run::InProcess in(u, small ? 640 : 800, small ? 480 : 600, save);
      ASSERT_TRUE(in.ready());
      for (const Shot& s : shots) {
        const std::string name = base::cat(s.name, "_", res);
        SCOPED_TRACE(name);
        const auto points = press_all(in, s.at, s.presses);
        if (!points) continue;
        const Ran r = u.picture(name + ".png", res, {"--organiser", s.page, "--click", pages_run::clicks(*points)}, save);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
        ASSERT_TRUE(fs::exists(u.home / (name + ".png")));
        test_support::golden::check(u.home / (name + ".png"), golden, name, u.home.path());
      }
    }
  }
};

// Each panel of the options page, and slot 3 chosen for saving; slot 3
// holds a save dated 7 March 2026.
TEST_F(PagePictures, OptionsPanels) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Pictures p(dir_->path());
  const fs::path saves = p.u.home / "Saved Games";
  fs::create_directories(saves);
  fs::copy_file(p.u.city, saves / "Street.03");
  using namespace std::chrono;
  fs::last_write_time(saves / "Street.03", file_clock::from_sys(sys_seconds{sys_days{year{2026} / March / 7}} + hours{12}));
  p.take({{"options_save", "options", Page::Options, {PgBtn::panel(OptPanel::Save)}},
          {"options_save_slot", "options", Page::Options, {PgBtn::panel(OptPanel::Save), PgBtn::slot(2)}},
          {"options_load", "options", Page::Options, {PgBtn::panel(OptPanel::Load)}},
          {"options_quit", "options", Page::Options, {PgBtn::panel(OptPanel::Quit)}},
          {"options_volume", "options", Page::Options, {PgBtn::panel(OptPanel::Volume)}},
          {"options_cd", "options", Page::Options, {PgBtn::panel(OptPanel::Cd)}},
          {"options_info", "options", Page::Options, {PgBtn::panel(OptPanel::Info)}}},
         std::nullopt);
}

// A newspaper section and the graphs as lines need played weeks: the
// city's first two weeks played by the program and saved, then its pages.
TEST_F(PagePictures, NewsSectionAndGraphLinesAfterTwoWeeks) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Pictures p(dir_->path());
  const Ran played = p.u.picture("week.png", "800", {"--script", p.u.script("week.txt", "week\nweek\nsave played.sav\n")},
                                 std::nullopt, true);
  ASSERT_EQ(played.status, 0) << played.err;
  const fs::path save = p.u.home / "Saved Games" / "played.sav";
  ASSERT_TRUE(fs::exists(save)) << played.out;
  std::optional<PgBtn> section;
  {
    pages_run::InProcess in(p.u, 800, 600, save);
    ASSERT_TRUE(in.ready());
    in.o.page = Page::News;
    in.draw();
    section = a_section(in);
  }
  ASSERT_TRUE(section) << "the front page shows no section button after two weeks";
  p.take({{"news_section", "news", Page::News, {*section}}, {"graphs_lines", "graphs", Page::Graphs, {{K::GraphBar, 0}}}},
         save);
}

}  // namespace
