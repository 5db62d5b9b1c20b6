// The mod panels drawn by the real program over the city plan of the
// synthetic street city, against the committed pictures (tests/data/mods).
// TOLVANE_REMAKE_GOLDEN=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/modded.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::ALL;
using test_support::Modded;
using test_support::Ran;

TEST(ModPictures, PanelsOverThePlan) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Modded m;
  struct Case {
    const char* name;
    std::vector<std::string> on;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"bottomhud_plan", {"bottomhud"}, {"--select-lieutenant", "1"}},
      {"minimap_plan", {"minimap"}, {}},
      {"unitinfo_plan", {"unitinfo"}, {"--select-lieutenant", "1"}},
      {"economy_plan", {"economy"}, {}},
      {"eventlog_plan", {"eventlog"}, {}},
      {"all_plan", ALL, {"--cursor", "400,300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.profile(c.name, c.on);
    const fs::path png = m.home / (std::string(c.name) + ".png");
    // Insert leaves the street the game starts in for the plan.
    std::vector<std::string> args = {"--save",     m.city().string(), "--png", png.string(),
                                     "--mute",     "--no-video",      "--keys", "0x2d"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = m.run(c.name, args);
    ASSERT_EQ(r.status, 0) << r.err;
    test_support::golden::check(png, test_support::golden::area("mods"), c.name, m.home.path());
  }
}

}  // namespace
