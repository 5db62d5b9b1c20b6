/*
 * Checks what is left behind when the program fails: the text of the report, its path, the notice
 * to the user and the switches that suppress message boxes. The first tests call the formatting
 * functions directly. The CrashReport tests then make a child process fail for real, with
 * CrashFolder pointing its data folder at a temporary one, and read the report back through
 * only_report and expect_layout.
 */
#include "game/shell/diagnostics.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <source_location>
#include <sstream>
#include <string>
#include <vector>

#include "base/fatal.hpp"
#include "platform/crash_report.hpp"
#include "support/scoped.hpp"

namespace {

namespace dg = game::shell::diagnostics;
namespace fs = std::filesystem;

// Takes the place of the "Message: " line in a report that has no message to give.
const char* const OMITTED = "No message: the failure was not an internal error of the program.\n";

TEST(Diagnostics, VersionLine) {
  EXPECT_EQ(dg::version_line(dg::NAME, dg::VERSION, dg::BUILD), "Tolvane 0.2.6 (build unknown)");
}

TEST(Diagnostics, ReportLayout) {
  EXPECT_EQ(dg::panic_report("unknown", "src/a.cpp:3:7", std::nullopt, "frame 0\nframe 1"),
            std::string("Tolvane panic report\nBuild: unknown\nLocation: src/a.cpp:3:7\n") + OMITTED +
                "\nBacktrace:\nframe 0\nframe 1\n");
  // With no location the line stays and says so, while the profile line appears only when there is
  // a profile.
  EXPECT_EQ(dg::panic_report("unknown", std::nullopt, "campaign_2", ""),
            std::string("Tolvane panic report\nBuild: unknown\nLocation: location unavailable\n"
                        "Mods profile: campaign_2\n") +
                OMITTED + "\nBacktrace:\n\n");
  // An internal error's message on one line, cut at its limit.
  const std::string tail = std::string(dg::MESSAGE_LIMIT - 4, 'x') + "1234";
  const struct {
    std::string message, line;
  } messages[] = {{"week draw count of Gang_ai_plan: counted 4987, re-stepped 5032",
                   "week draw count of Gang_ai_plan: counted 4987, re-stepped 5032"},
                  {"two\nlines\t\xC3\xA9", "two?lines???"},
                  {tail + "5", tail + " ..."},
                  {tail, tail}};
  for (const auto& m : messages)
    EXPECT_EQ(dg::panic_report("unknown", "src/a.cpp:3:7", std::nullopt, "frame 0", m.message),
              "Tolvane panic report\nBuild: unknown\nLocation: src/a.cpp:3:7\nMessage: " + m.line +
                  "\n\nBacktrace:\nframe 0\n")
        << m.line;
  // A profile name is printed if it has 1 to 64 characters, each an ASCII letter, digit, "_" or
  // "-". With any other name the whole line is left out, not repaired.
  struct Case {
    std::string name;
    bool line;
  } cases[] = {{"campaign_2", true},        {"a-b_C9", true},  {std::string(64, 'x'), true},
               {std::string(65, 'x'), false}, {"with space", false}, {"dot.ted", false},
               {"", false},                  {"caf\xC3\xA9", false}};
  for (const Case& c : cases) {
    std::string r = dg::panic_report("unknown", std::nullopt, c.name, "");
    EXPECT_EQ(r.find("Mods profile: ") != std::string::npos, c.line) << c.name;
  }
}

TEST(Diagnostics, ReportPlaceAndNotices) {
  EXPECT_EQ(dg::crash_log_path("/d", 1700000000123u, 42), fs::path("/d/tolvane/crash-logs/crash-1700000000123-42.log"));
  // Two to the power 100 does not fit in 64 bits, so the file name must be built from the full
  // 128-bit value. The cast comes before the shift because an int cannot be shifted that far.
  unsigned __int128 big = (unsigned __int128)1 << 100;
  EXPECT_EQ(dg::crash_log_path("/d", big, 1).filename(), "crash-1267650600228229401496703205376-1.log");
  EXPECT_EQ(dg::crash_log_path("/d", 0, 0).filename(), "crash-0-0.log");
  // The second argument chooses the notice: without an error the log was saved, with one the
  // error's text ends the notice.
  EXPECT_EQ(dg::panic_notice("/d/x.log", std::nullopt),
            "Tolvane encountered an unexpected error. A diagnostic log was saved to:\n/d/x.log\n\n"
            "Please include this file when reporting the problem.");
  EXPECT_EQ(dg::panic_notice("/d/x.log", "Permission denied"),
            "Tolvane encountered an unexpected error. It could not write the diagnostic log to:\n/d/x.log\n\n"
            "Permission denied");

  test_support::TempDir home;
  {
    // A relative XDG_DATA_HOME is passed over in favour of HOME.
    test_support::ScopedEnv data("XDG_DATA_HOME", std::string("relative/path"));
    test_support::ScopedEnv h("HOME", home.path().string());
    EXPECT_EQ(dg::data_base(), home.path() / ".local" / "share");
  }
  {
    // With neither variable set, the system's temporary folder is the last resort.
    test_support::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    test_support::ScopedEnv h("HOME", std::nullopt);
    EXPECT_EQ(dg::data_base(), fs::temp_directory_path());
  }
  test_support::ScopedEnv data("XDG_DATA_HOME", home.path().string());
  EXPECT_EQ(dg::data_base(), home.path());
}

TEST(Diagnostics, MessageBoxSwitches) {
  // A switch counts only as a whole argument in the exact case, so "--png=x.png", "--PNG" and
  // "--no-message-boxes" leave the boxes on. It need not be the last argument, as "--menu-png"
  // shows.
  struct Case {
    std::vector<std::string> args;
    bool boxes;
  } cases[] = {
      {{"tolvane"}, true},
      {{"tolvane", "--png"}, false},
      {{"tolvane", "--menu-png", "x"}, false},
      {{"tolvane", "--save-out"}, false},
      {{"tolvane", "--no-message-box"}, false},
      {{"tolvane", "--menu-click"}, false},
      {{"tolvane", "--png=x.png"}, true},
      {{"tolvane", "--PNG"}, true},
      {{"tolvane", "--no-message-boxes"}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dg::show_message_boxes(c.args), c.boxes) << c.args.back();
    EXPECT_EQ(dg::show_missing_install_dialog(c.args), c.boxes) << c.args.back();
  }
}

// Ways for a child process to fail.
[[gnu::noinline]] void fail_fatal() {
  // Installed here and not in the test body, so it takes effect in the death test's child and the
  // test process keeps its own handling.
  game::shell::install_panic_handler();
  base::fatal("week draw count of Gang_ai_plan: counted 4987, re-stepped 5032");
}

// With the sanitizers on, they would report the null write themselves and the child would not die
// of a plain SIGSEGV. The volatile access keeps the compiler from dropping the write.
[[gnu::noinline]] __attribute__((no_sanitize("undefined", "address"))) void fail_null() {
  game::shell::install_panic_handler();
  volatile int* p = nullptr;
  *p = 1;
}

[[gnu::noinline]] void fail_abort() {
  game::shell::install_panic_handler();
  std::abort();
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The one report under a data folder.
std::optional<fs::path> only_report(const fs::path& data) {
  fs::path dir = data / "tolvane" / "crash-logs";
  std::error_code ec;
  std::vector<fs::path> files;
  // With the error code, a missing folder gives an empty loop instead of an exception, and so no
  // report.
  for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
  // Two reports are as wrong as none: a failure must leave exactly one.
  if (files.size() != 1) return std::nullopt;
  return files[0];
}

// The report's first lines as they must stand, and its backtrace lines.
// `message`: the "Message: " line's text of an internal error.
void expect_layout(const std::string& text, const std::string& location, const std::string& profile,
                   const std::optional<std::string>& message = std::nullopt) {
  std::string head = "Tolvane panic report\nBuild: unknown\nLocation: " + location + "\n" +
                     (profile.empty() ? "" : "Mods profile: " + profile + "\n") +
                     (message ? "Message: " + *message + "\n" : std::string(OMITTED)) + "\nBacktrace:\n";
  // An ASSERT here leaves only this function, and the calling test goes on.
  ASSERT_EQ(text.substr(0, head.size()), head);
  std::string frames = text.substr(head.size());
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back(), '\n');
  // The backtrace is the last part, so a blank line in it would mean an empty frame or stray text
  // after it.
  EXPECT_EQ(frames.find("\n\n"), std::string::npos);
}

// The order of the members matters: `env` needs the path of `data`, and it is destroyed before the
// folder is. Clearing the profile keeps a value from the tester's own environment out of the
// reports.
struct CrashFolder {
  test_support::TempDir data;
  test_support::ScopedEnv env{"XDG_DATA_HOME", data.path().string()};
  test_support::ScopedEnv profile{"TOL_VANE_MODS_PROFILE", std::nullopt};
};

// A regular expression searched for in the child's error output, hence the escaped full stops. The
// folder and the two numbers differ from run to run and are matched loosely.
const char* const SAVED = "Tolvane encountered an unexpected error\\. A diagnostic log was saved to:\n.*crash-[0-9]+-[0-9]+\\.log\n\n"
                          "Please include this file when reporting the problem\\.\n";

TEST(CrashReport, FatalWritesTheReportWithItsLocationAndMessage) {
  CrashFolder f;
  // One run: each run writes a report of its own.
  EXPECT_EXIT(fail_fatal(), testing::KilledBySignal(SIGABRT),
              std::string("^fatal: week draw count of Gang_ai_plan: counted 4987, re-stepped 5032\n") + SAVED);
  auto p = only_report(f.data.path());
  ASSERT_TRUE(p);
  std::string text = read(*p);
  // The place is relative to the source tree, wherever the tree was built.
  std::string line = text.substr(text.find("Location: ") + 10);
  line = line.substr(0, line.find('\n'));
  // Only the file is pinned; the line and column after the colon may change with any edit above.
  EXPECT_EQ(line.rfind("tests/game/shell/diagnostics_test.cpp:", 0), 0u) << line;
  expect_layout(text, line, "", "week draw count of Gang_ai_plan: counted 4987, re-stepped 5032");
  // Report and folder are open to their owner alone: read and write for the file, and all three
  // rights for the folder, which needs the execute right to be entered.
  EXPECT_EQ(fs::status(*p).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(p->parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

[[gnu::noinline]] void stop_not_built() {
  game::shell::install_panic_handler();
  base::not_built("sim::example::step");
}

TEST(CrashReport, ANotBuiltStopIsNoCrash) {
  CrashFolder f;
  EXPECT_EXIT(stop_not_built(), testing::ExitedWithCode(base::NOT_BUILT_STATUS), "^not built yet: sim::example::step\n$");
  // This stop has its own exit status and one line of output, and not even the report folder is
  // made.
  EXPECT_FALSE(fs::exists(f.data.path() / "tolvane"));
}

TEST(CrashReport, SourcePlacesAreRelativeToTheTree) {
  EXPECT_EQ(dg::source_relative(std::source_location::current().file_name()), "tests/game/shell/diagnostics_test.cpp");
  // A path outside the source tree comes back unchanged.
  EXPECT_EQ(dg::source_relative("/elsewhere/lib.cpp"), "/elsewhere/lib.cpp");
}

TEST(CrashReport, OnlyTheNewestReportsAreKept) {
  CrashFolder f;
  const fs::path dir = f.data.path() / "tolvane" / "crash-logs";
  // Older reports (by the time in their names, not the files' own times),
  // and files that are not reports.
  for (int i = 0; i < 25; ++i) f.data.write("tolvane/crash-logs/crash-" + std::to_string(1000 + i) + "-7.log", "old");
  // Each name misses the pattern crash-number-number.log in its own way: no numbers, one number,
  // or an extra ending. Such files must be neither counted nor deleted.
  for (const char* other : {"notes.txt", "crash-12.log", "crash-1-2.log.keep"}) f.data.write(std::string("tolvane/crash-logs/") + other, "");
  EXPECT_EXIT(fail_fatal(), testing::KilledBySignal(SIGABRT), SAVED);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  auto has = [&](const std::string& name) { return std::count(names.begin(), names.end(), name) == 1; };
  // The new report and the 19 newest old ones.
  ASSERT_EQ(names.size(), platform::crash_report::KEEP_REPORTS + 3);
  // Of the old reports 1000 to 1024, the new one leaves room for 19, so 1000 to 1005 go and i = 6
  // is the first to stay.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(has("crash-" + std::to_string(1000 + i) + "-7.log"), i >= 6) << i;
  for (const char* other : {"notes.txt", "crash-12.log", "crash-1-2.log.keep"}) EXPECT_TRUE(has(other)) << other;
}

TEST(CrashReport, NullDereferenceAndAbortWriteReportsWithoutLocation) {
  struct Case {
    void (*fail)();
    int signal;
    std::optional<std::string> profile;
    std::string line;  // the report's profile line
  } cases[] = {
      {fail_null, SIGSEGV, std::nullopt, ""},
      {fail_abort, SIGABRT, "campaign_2", "campaign_2"},
      {fail_abort, SIGABRT, "two words", ""},
  };
  for (const Case& c : cases) {
    // A new folder for each case, since only_report accepts just one file.
    CrashFolder f;
    // Set after CrashFolder has cleared the same variable, so this value is the one the child
    // sees. "two words" has a space and yields no profile line.
    test_support::ScopedEnv name("TOL_VANE_MODS_PROFILE", c.profile);
    EXPECT_EXIT(c.fail(), testing::KilledBySignal(c.signal), SAVED);
    auto p = only_report(f.data.path());
    ASSERT_TRUE(p);
    expect_layout(read(*p), "location unavailable", c.line);
  }
}

TEST(CrashReport, AFolderThatIsAFileGivesTheSecondNotice) {
  CrashFolder f;
  // A plain file stands where the folder has to be, so creating the path fails whatever rights the
  // user has.
  f.data.write("tolvane", "not a folder");
  EXPECT_EXIT(fail_fatal(), testing::KilledBySignal(SIGABRT),
              "It could not write the diagnostic log to:\n.*/tolvane/crash-logs/crash-[0-9]+-[0-9]+\\.log\n\n"
              "Not a directory\n");
  EXPECT_TRUE(fs::is_regular_file(f.data.path() / "tolvane"));
}

// Resolves a frame of a report with addr2line: it names our own code.
TEST(CrashReport, BacktraceFramesResolveToOurCode) {
  // LLVM's addr2line reads the test build's compressed line tables in
  // seconds where binutils' takes minutes.
  const char* tool = std::system("command -v llvm-addr2line >/dev/null 2>&1") == 0 ? "llvm-addr2line" : "addr2line";
  // Without either tool there is nothing to resolve frames with, so the test is skipped and not
  // failed.
  if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "addr2line not installed";
  CrashFolder f;
  EXPECT_EXIT(fail_fatal(), testing::KilledBySignal(SIGABRT), SAVED);
  auto p = only_report(f.data.path());
  ASSERT_TRUE(p);
  // The child runs the same executable as this process, so its frames can be looked up in this
  // file.
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::istringstream lines(read(*p));
  std::string line, offsets;
  while (std::getline(lines, line)) {
    // "exe(+0xOFFSET) [0xADDRESS]"; an executable that is not
    // position-independent (the test build) gives "exe[0xADDRESS]".
    auto plus = line.find("(+0x");
    auto bracket = line.find("[0x");
    std::error_code ec;
    // The offset is preferred: a frame that has one also has a bracketed address, which depends on
    // where the program was loaded.
    auto cut = plus != std::string::npos ? plus : bracket;
    // Comparing the files and not the text accepts another spelling of the same path. Frames of
    // shared libraries, and lines whose path does not exist, are passed over.
    if (cut == std::string::npos || !fs::equivalent(line.substr(0, cut), self, ec)) continue;
    // Skipping two characters drops "(+" and keeps the "0x": "exe(+0x1a2b) [0x55d0]" gives
    // "0x1a2b", and "exe[0x4012]" gives "0x4012".
    offsets += " " + (plus != std::string::npos ? line.substr(plus + 2, line.find(')', plus) - plus - 2)
                                               : line.substr(bracket + 1, line.find(']', bracket) - bracket - 1));
  }
  ASSERT_FALSE(offsets.empty()) << read(*p);
  // One run for every frame: reading the line tables is the slow part.
  std::string cmd = std::string(tool) + " -f -e '" + self + "'" + offsets;
  std::FILE* out = ::popen(cmd.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char buf[4096];
  std::string got;
  while (std::fgets(buf, sizeof buf, out)) got += buf;
  ::pclose(out);
  // One frame in either file is enough, as the frames of system libraries and the test framework
  // are not ours to name.
  const bool resolved = got.find("tests/game/shell/diagnostics_test.cpp") != std::string::npos ||
                        got.find("src/game/shell/diagnostics.cpp") != std::string::npos;
  EXPECT_TRUE(resolved) << read(*p);
}

}  // namespace
