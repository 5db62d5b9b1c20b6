// The reports panel's tabs through the real program's picture mode on the
// violent city: its first week played to the weekly turn by a play script
// ("turn", the week's processing held as at the end of a turn), then each
// tab with entries clicked and shot by the script's "png" steps, one run a
// screen size, against tests/data/organiser/reports pixel for pixel.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/save/report.hpp"
#include "game/session/save_out.hpp"
#include "game/session/session.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

struct Violent : test_support::SavedCity {
  Violent() : SavedCity("violent-40x32.sav", test_support::CityExt::Records) {}
  // The script copied into the home, so that its pictures are written there;
  // the run only plays a week and clicks, on the optimised program.
  Ran run(const std::string& script, const char* res, const fs::path* from = nullptr) const {
    const fs::path folder = test_support::golden::area("organiser/reports");
    if (fs::exists(folder / script)) fs::copy_file(folder / script, home / script, fs::copy_options::overwrite_existing);
    return test_support::run_program(test_support::fast_program(),
                                     {"--save", (from ? *from : save).string(), "--png", (home / "end.png").string(),
                                      "--mute", "--res", res, "--script", (home / script).string()},
                                     env(), home.path());
  }
};

void check_shots(const Violent& c, const Ran& r, const std::vector<std::string>& shots) {
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(r.err.find("not built yet"), std::string::npos) << r.err;
  const fs::path folder = test_support::golden::area("organiser/reports");
  for (const std::string& name : shots) {
    SCOPED_TRACE(name);
    const fs::path png = c.home / (name + ".png");
    ASSERT_TRUE(fs::exists(png)) << r.out;
    test_support::golden::check(png, folder, name, c.home.path());
  }
}

void check_run(const char* res, const std::vector<std::string>& shots) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Violent c;
  check_shots(c, c.run(std::string("report_tabs_") + res + ".txt", res), shots);
}

// Results, deaths, places and gangs at 800 x 600: an order's job card rows
// with its buttons, a death, the week's takings, and the gangs tab's rows.
TEST(ReportTabPictures, EachTabWithEntriesAfterTheViolentCitysWeek) {
  check_run("800", {"report_results_800", "report_deaths_800", "report_places_800", "report_gangs_800"});
}

// The same tabs at 640 x 480.
TEST(ReportTabPictures, EachTabWithEntriesAt640) {
  check_run("640", {"report_results_640", "report_deaths_640", "report_places_640", "report_gangs_640"});
}

// No synthetic city's week reports an order of the player's gang as failed
// or its man as taken: the week's save, held at its weekly turn, gets two
// copies of the gang's order report, one with the failure's code (0) and
// one with the taken man's (7), and the retries and prisoners tabs show them.
TEST(ReportTabPictures, RetriesAndPrisonersTabsOfAddedOrderReports) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Violent c;
  std::ofstream(c.home / "turn.txt") << "turn\nsave turned\n";
  const Ran turned = c.run("turn.txt", "800");
  ASSERT_EQ(turned.status, 0) << turned.err;
  const fs::path save = c.home / "Saved Games" / "turned", added = c.home / "added.sav";
  ASSERT_TRUE(fs::exists(save)) << turned.out;
  {
    test_support::ScopedEnv key{"TOLVANE_XTX_KEY", std::string(synth::XTX_KEY_TEXT)};
    test_support::ScopedEnv tail{"TOLVANE_XTX_TAIL", std::string(synth::XTX_TAIL_TEXT)};
    auto s = game::session::Session::load(formats::GameDir::from_root(c.game.path()), save.string());
    ASSERT_TRUE(s) << s.error();
    auto& entries = s->world.game.report.entries;
    const auto own = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.kind == 0; });
    ASSERT_NE(own, entries.end()) << "the week reports no order of the player's gang";
    const formats::save::report::Entry order = *own;
    for (std::uint32_t code : {0u, 7u}) {
      entries.push_back(order);
      std::get<formats::save::report::WithObject>(entries.back().data).value = code;
    }
    ASSERT_TRUE(game::session::save_out::write(*s, added));
  }
  // The page's tabs, the prisoners tab and the retries tab at each size.
  const struct {
    const char* res;
    const char* clicks[4];
  } sizes[] = {{"800", {"32,77", "104,365", "337,387", "117,407"}}, {"640", {"24,60", "83,292", "269,309", "93,325"}}};
  for (const auto& z : sizes) {
    SCOPED_TRACE(z.res);
    const std::string res = z.res, script = "tabs_" + res + ".txt";
    std::ofstream(c.home / script) << "organiser lieutenants\nclick " << z.clicks[0] << "\nclick " << z.clicks[1]
                                   << "\nprint reports\nexpect Retries, kind 0, code 0\nclick " << z.clicks[2]
                                   << "\npng report_prisoners_" << res << ".png\nclick " << z.clicks[3]
                                   << "\nprint buttons\nexpect Rep(13, \npng report_retries_" << res << ".png\n";
    check_shots(c, c.run(script, z.res, &added), {"report_prisoners_" + res, "report_retries_" + res});
  }
}

}  // namespace
