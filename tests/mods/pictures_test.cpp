// The mod panels drawn by the real program over the street of the synthetic
// street city, with a mods folder and profiles made here,
// against the committed pictures (tests/data/mods); the same panels and the
// manager screen in a real window on a virtual screen, F12 pressed through
// the X server. TOLVANE_REMAKE_GOLDEN=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "formats/save/write.hpp"
#include "support/exe_run.hpp"
#include "support/golden.hpp"
#include "support/stored_png.hpp"
#include "support/synth_install.hpp"
#include "support/xvfb.hpp"
#include "synth/cities.hpp"
#include "synth/install.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::Ran;

const std::vector<std::string> ALL = {"bottomhud", "streetzoom", "savebackup", "minimap",
                                      "unitinfo",  "economy",    "eventlog"};

// The run's synthetic installation, a synthetic city and a mods folder.
struct Modded : test_support::NewUser {
  test_support::SuiteInstall game;
  fs::path city(std::string_view file = "street-40x32.sav") const {
    const fs::path p = home / "cities" / std::string(file);
    if (fs::exists(p)) return p;
    const auto* m = synth::manifest_of(file);
    EXPECT_TRUE(m) << file;
    if (!m) return p;
    auto save = synth::make_city(m->spec);
    EXPECT_TRUE(save);
    if (!save) return p;
    auto bytes = formats::save::write::save_file(*save, std::nullopt);
    EXPECT_TRUE(bytes);
    fs::create_directories(p.parent_path());
    if (bytes)
      std::ofstream(p, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    return p;
  }
  fs::path mods() const { return home / "mods"; }
  // A profile with these mods on and every other off, and extra lines.
  void profile(const std::string& name, const std::vector<std::string>& on, const std::string& more = {}) const {
    fs::create_directories(mods());
    std::ofstream f(mods() / (name + ".profile"));
    for (const std::string& id : ALL)
      f << id << " = " << (std::find(on.begin(), on.end(), id) != on.end() ? "on" : "off") << "\n";
    f << more;
  }
  std::string profile_text(const std::string& name) const {
    std::ifstream f(mods() / (name + ".profile"));
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<std::string> env(const std::string& profile) const {
    auto e = NewUser::env();
    e.push_back("TOL_VANE_MODS_DIR=" + mods().string());
    e.push_back("TOL_VANE_MODS_PROFILE=" + profile);
    e.push_back("TOLVANE_GAME_DIR=" + game.path().string());
    e.push_back(std::string("TOLVANE_XTX_KEY=") + std::string(synth::XTX_KEY_TEXT));
    e.push_back(std::string("TOLVANE_XTX_TAIL=") + std::string(synth::XTX_TAIL_TEXT));
    return e;
  }
  Ran run(const std::string& profile, const std::vector<std::string>& args) const {
    return test_support::run_exe(args, env(profile), home.path());
  }
};

TEST(ModPictures, PanelsOverTheStreetAndThePlan) {
  if (!test_support::golden::have_pil()) GTEST_SKIP() << "/usr/bin/python3 with PIL (python3-pil) is not installed";
  Modded m;
  struct Case {
    const char* name;
    std::vector<std::string> on;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      // The bottom bar following a pressed hood of the first lieutenant, his
      // orders column open.
      {"bottomhud_street", {"bottomhud"}, {"--in-street", "--select-lieutenant", "1"}},
      {"minimap_street", {"minimap"}, {"--in-street"}},
      {"unitinfo_street", {"unitinfo"}, {"--in-street", "--select-lieutenant", "1"}},
      {"economy_street", {"economy"}, {"--in-street"}},
      {"eventlog_street", {"eventlog"}, {"--in-street"}},
      {"all_street", ALL, {"--in-street", "--select-lieutenant", "1"}},
      // F12 given to the mods opens the manager screen over the street.
      {"manager_screen", ALL, {"--in-street", "--mod-keys", "0x7b"}},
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
