// The mod panels drawn by the real program over the street and the plan of
// the synthetic street city, with a mods folder and profiles made here,
// against the committed pictures (tests/data/mods). TOLVANE_REMAKE_GOLDEN=1
// writes them anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "synth/cities.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

// The synthetic installation, the street city and a mods folder.
struct Modded : test_support::WithGame {
  fs::path city() const {
    const fs::path p = home / "cities" / "street-40x32.sav";
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of("street-40x32.sav");
    EXPECT_TRUE(m);
    auto save = synth::make_city(m->spec);
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  fs::path mods() const { return home / "mods"; }
  // A profile with these mods on and every other off.
  void profile(const std::string& name, const std::vector<std::string>& on) const {
    fs::create_directories(mods());
    std::ofstream f(mods() / (name + ".profile"));
    for (const char* id : {"bottomhud", "streetzoom", "savebackup", "minimap", "unitinfo", "economy", "eventlog"})
      f << id << " = " << (std::find(on.begin(), on.end(), id) != on.end() ? "on" : "off") << "\n";
  }
  Ran run(const std::string& profile, const std::vector<std::string>& args) const {
    auto e = env();
    e.push_back("TOL_VANE_MODS_DIR=" + mods().string());
    e.push_back("TOL_VANE_MODS_PROFILE=" + profile);
    return test_support::run_exe(args, e, home.path());
  }
};

TEST(ModPictures, PanelsOverTheStreetAndThePlan) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Modded m;
  const std::vector<std::string> all = {"bottomhud", "streetzoom", "savebackup", "minimap",
                                        "unitinfo",  "economy",    "eventlog"};
  struct Case {
    const char* name;
    std::vector<std::string> on;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {"minimap_street", {"minimap"}, {"--in-street"}},
      {"unitinfo_street", {"unitinfo"}, {"--in-street"}},
      {"economy_street", {"economy"}, {"--in-street"}},
      {"eventlog_street", {"eventlog"}, {"--in-street"}},
      {"all_street", all, {"--in-street"}},
      {"all_plan", all, {}},
      // F12 given to the mods opens the manager screen over the street.
      {"manager_screen", all, {"--in-street", "--mod-keys", "7b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m.profile(c.name, c.on);
    const fs::path png = m.home / (std::string(c.name) + ".png");
    std::vector<std::string> args = {"--save", m.city().string(), "--png", png.string(), "--mute", "--no-video"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ran r = m.run(c.name, args);
    ASSERT_EQ(r.status, 0) << r.err;
    test_support::golden::check(png, test_support::golden::area("mods"), c.name, m.home.path());
  }
}

}  // namespace
