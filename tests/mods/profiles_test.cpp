/*
 * Runs profile texts and files through the parser, reader and writer of mod profiles, and checks
 * the names and folders taken from the environment. Nearly every test starts from the same three
 * known mods, and their states come back in that order, which is why results are looked up by
 * index. Input that cannot be used leaves the defaults standing and is counted as a problem
 * instead of failing the read.
 */
#include "mods/profiles.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scoped.hpp"

namespace {

using mods::Setting;
using mods::profiles::Known;
using mods::profiles::State;

// An empty settings list and no list differ: beta accepts no setting at all, so "beta.x" is a
// problem, while gamma accepts any plainly named one. The setting "count" takes whole numbers from
// 1 to 10, both ends included.
std::vector<Known> known() {
  return {
      {"alpha", true, std::vector<Setting>{{"mode", "smooth", {"smooth", "sharp"}}, {"count", "3", {}, 1, 10}}},
      {"beta", false, std::vector<Setting>{}},
      {"gamma", false, std::nullopt},  // not made: its settings are kept as written
  };
}

TEST(Profiles, ParseOverDefaults) {
  struct Case {
    const char* text;
    bool alpha_on, beta_on;
    const char* mode;
    const char* count;
    std::size_t problems;
  };
  // Each unusable line adds one problem and changes nothing, so the last text gives five: a
  // missing equals sign, an unknown mod, an unknown setting, "yes" for on or off, and a setting
  // beta does not have. Carriage returns and a comment after a value are dropped.
  const Case cases[] = {
      {"", true, false, "smooth", "3", 0},
      {"# only a comment\n\n", true, false, "smooth", "3", 0},
      {"alpha = off\nbeta = on\n", false, true, "smooth", "3", 0},
      {"alpha.mode = sharp\r\nalpha.count = 10\n", true, false, "sharp", "10", 0},
      {"alpha.count = 1 # low\n", true, false, "smooth", "1", 0},
      // Values outside their range keep the default.
      {"alpha.count = 0\nalpha.count = 11\nalpha.count = 2x\nalpha.mode = blurry\n", true, false, "smooth", "3", 4},
      // Lines that do not read, unknown mods and settings, bad on/off.
      {"alpha on\ndelta = on\nalpha.speed = 2\nbeta = yes\nbeta.x = 1\n", true, false, "smooth", "3", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const mods::profiles::Read r = mods::profiles::parse(c.text, known());
    ASSERT_EQ(r.states.size(), 3u);
    EXPECT_EQ(r.states[0].id, "alpha");
    EXPECT_EQ(r.states[0].on, c.alpha_on);
    EXPECT_EQ(r.states[1].on, c.beta_on);
    EXPECT_EQ(r.states[0].settings.at("mode"), c.mode);
    EXPECT_EQ(r.states[0].settings.at("count"), c.count);
    EXPECT_EQ(r.problems.size(), c.problems);
  }
  // A mod not made keeps plain setting names as written.
  const auto r = mods::profiles::parse("gamma.level = 7\ngamma.bad name = 1\n", known());
  // The space in "bad name" breaks the naming rule, so that line is the one problem and leaves no
  // entry behind.
  EXPECT_EQ(r.states[2].settings, (mods::Settings{{"level", "7"}}));
  EXPECT_EQ(r.problems.size(), 1u);
}

TEST(Profiles, NameRule) {
  const std::pair<std::string, bool> cases[] = {
      {"default", true}, {"a", true}, {"All-mods_2", true}, {std::string(64, 'x'), true},
      {"", false}, {std::string(65, 'x'), false}, {"../up", false}, {"a b", false}, {"caf\xc3\xa9", false},
  };
  for (const auto& [n, ok] : cases) EXPECT_EQ(mods::profiles::plain_name(n), ok) << n;
  {
    // A name that breaks the rule is replaced by "default" as a whole, not repaired. The braces
    // end this setting before the next one is made.
    test_support::ScopedEnv e("TOL_VANE_MODS_PROFILE", "../../etc/x");
    EXPECT_EQ(mods::profiles::name(), "default");
  }
  {
    test_support::ScopedEnv e("TOL_VANE_MODS_PROFILE", "all");
    EXPECT_EQ(mods::profiles::name(), "all");
  }
  test_support::ScopedEnv dir("TOL_VANE_MODS_DIR", "/some/mods");
  EXPECT_EQ(mods::profiles::folder(), std::filesystem::path("/some/mods"));
  test_support::ScopedEnv none("TOL_VANE_MODS_DIR", "");
  test_support::ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
  // Here the folder comes from XDG_CONFIG_HOME, with tolvane/mods added to it.
  EXPECT_EQ(mods::profiles::folder(), std::filesystem::path("/cfg/tolvane/mods"));
}

TEST(Profiles, FilesThatDoNotReadCountAsAbsent) {
  test_support::TempDir dir;
  const auto defaults = mods::profiles::defaults(known());
  struct Case {
    const char* name;
    std::filesystem::path path;
    bool problem;
  };
  std::filesystem::create_directories(dir / "folder.profile");
  // One byte over the limit. The text is a single comment line that would parse without a problem,
  // so the one reported can only come from the size.
  const auto big = dir.write("big.profile", std::string((1u << 20) + 1, '#'));
  const Case cases[] = {
      {"missing", dir / "missing.profile", false},
      {"a folder", dir / "folder.profile", true},
      {"larger than 1 MiB", big, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing file is the normal state before a first save and reports nothing; a path that
    // exists but cannot be used reports one problem. The states are the defaults either way.
    const auto r = mods::profiles::read(c.path, known());
    EXPECT_EQ(r.states, defaults);
    EXPECT_EQ(r.problems.size(), c.problem ? 1u : 0u);
  }
  const auto locked = dir.write("locked.profile", "alpha = off\n");
  ::chmod(locked.c_str(), 0);
  // Root can read a file whatever its mode, so the check runs only where the permission really
  // holds. The file turns alpha off, against its default, so a successful read would show.
  if (::access(locked.c_str(), R_OK) != 0) {
    EXPECT_EQ(mods::profiles::read(locked, known()).states, defaults);
  }
}

TEST(Profiles, WritesBackWhatItReads) {
  test_support::TempDir dir;
  auto states = mods::profiles::defaults(known());
  // Every mod gets a value unlike its default, so a write or read that lost one could not pass by
  // falling back.
  states[0].on = false;
  states[0].settings["mode"] = "sharp";
  states[1].on = true;
  states[2].settings["level"] = "7";
  states[2].settings["mark"] = "#1";  // kept as written, not read as a comment
  const auto path = dir / "new" / "folder" / "me.profile";
  // Neither "new" nor "folder" exists yet, so the write has to create the parent folders itself.
  ASSERT_TRUE(mods::profiles::write(path, states).has_value());
  const auto r = mods::profiles::read(path, known());
  EXPECT_EQ(r.states, states);
  EXPECT_TRUE(r.problems.empty());
  // Written again over itself: no backup generations beside it.
  ASSERT_TRUE(mods::profiles::write(path, states).has_value());
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".bak1"));
}

}  // namespace
