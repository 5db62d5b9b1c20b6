// The tools' command lines, run as a user would run them.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/scoped.hpp"

namespace {

struct Run {
  int status;
  std::string out;  // standard output, then standard error
};

// The arguments are single-quoted for the shell (none of them holds a quote).
Run run(const std::string& tool, std::initializer_list<std::string> args) {
  std::string cmd = std::string(TOLVANE_BINARY_DIR) + "/tools/" + tool;
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " 2>&1";
  Run r{-1, {}};
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::size_t lines(const std::string& s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), '\n')); }

TEST(ToolCommandLines, HelpBadArgumentsAndWhatWasWritten) {
  test_support::TempDir t;
  for (std::string tool : {"synth_saves", "synth_install"}) {
    for (std::string help : {"--help", "-h"}) {
      auto r = run(tool, {help});
      EXPECT_EQ(r.status, 0) << tool << " " << help;
      EXPECT_EQ(r.out.rfind("usage: " + tool + " FOLDER", 0), 0u) << r.out;
    }
    for (std::string bad : {"--bogus", "-x", ""}) {
      auto r = run(tool, {bad});
      EXPECT_EQ(r.status, 2) << tool << " '" << bad << "'";
      EXPECT_EQ(r.out.rfind("usage: ", 0), 0u) << r.out;
    }
    EXPECT_EQ(run(tool, {}).status, 2);
    EXPECT_FALSE(std::filesystem::exists("--help"));
    EXPECT_FALSE(std::filesystem::exists("-h"));
  }

  auto saves = run("synth_saves", {(t / "saves").string()});
  EXPECT_EQ(saves.status, 0) << saves.out;
  EXPECT_EQ(lines(saves.out), 6u) << saves.out;
  EXPECT_NE(saves.out.find((t / "saves" / "fan8.sav").string() + "\n"), std::string::npos) << saves.out;
  EXPECT_TRUE(std::filesystem::exists(t / "saves" / "fan8.sav"));

  auto install = run("synth_install", {(t / "game").string()});
  EXPECT_EQ(install.status, 0) << install.out;
  EXPECT_NE(install.out.find((t / "game" / "Game.EXE").string() + "\n"), std::string::npos) << install.out;
  std::size_t files = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(t / "game")) files += e.is_regular_file();
  EXPECT_EQ(lines(install.out), files);
}

}  // namespace
