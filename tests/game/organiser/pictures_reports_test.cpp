// The reports panel's tabs through the real program's picture mode on the
// violent city: its first week played to the weekly turn by a play script
// ("turn", the week's processing held as at the end of a turn), then each
// tab with entries clicked and shot by the script's "png" steps, one run a
// screen size, against tests/data/organiser/reports pixel for pixel.
// TOLVANE_REMAKE_GOLDEN=1 writes them anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/saved_city.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

struct Violent : test_support::SavedCity {
  Violent() : SavedCity("violent-40x32.sav", test_support::CityExt::Records) {}
  // The script copied into the home, so that its pictures are written there;
  // the run only plays a week and clicks, on the optimised program.
  Ran run(const std::string& script, const char* res) const {
    const fs::path folder = test_support::golden::area("organiser/reports");
    fs::copy_file(folder / script, home / script, fs::copy_options::overwrite_existing);
    return test_support::run_program(test_support::fast_program(),
                                     {"--save", save.string(), "--png", (home / "end.png").string(), "--mute", "--res",
                                      res, "--script", (home / script).string()},
                                     env(), home.path());
  }
};

void check_run(const char* res, const std::vector<std::string>& shots) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Violent c;
  const Ran r = c.run(std::string("report_tabs_") + res + ".txt", res);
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

// Results, deaths, places and gangs at 800 x 600: an order's job card rows
// with its buttons, a death, the week's takings, and the gangs tab's rows.
TEST(ReportTabPictures, EachTabWithEntriesAfterTheViolentCitysWeek) {
  check_run("800", {"report_results_800", "report_deaths_800", "report_places_800", "report_gangs_800"});
}

// The deaths tab at 640 x 480.
TEST(ReportTabPictures, DeathsTabAt640) { check_run("640", {"report_deaths_640"}); }

}  // namespace
