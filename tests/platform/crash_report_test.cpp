// The signal-safe writer's pieces that run without a failure: the report's
// name and the pruning of a folder of reports.
#include "platform/crash_report.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped.hpp"

namespace {

namespace cr = platform::crash_report;
namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CrashReport, ReportNames) {
  EXPECT_EQ(cr::report_name(1700000000123u, 42), "crash-1700000000123-42.log");
  EXPECT_EQ(cr::report_name((unsigned __int128)1 << 100, 1), "crash-1267650600228229401496703205376-1.log");
  EXPECT_EQ(cr::report_name(0, 0), "crash-0-0.log");
}

// The newest reports by time, then process, stay; names that are not a
// report's (or whose numbers are too long to be one) are never removed.
TEST(CrashReport, PruningKeepsTheNewestReports) {
  test_support::TempDir d;
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < cr::KEEP_REPORTS + 4; ++i) {
    const std::string name = "crash-" + std::to_string(5000 - i) + "-9.log";
    d.write(name, "");
    if (i < cr::KEEP_REPORTS - 1) kept.push_back(name);
  }
  // Same time as the oldest kept one: the larger process is newer.
  const std::string tie_old = "crash-" + std::to_string(5000 - (cr::KEEP_REPORTS - 1)) + "-3.log";
  d.write(tie_old, "");
  kept.push_back("crash-" + std::to_string(5000 - (cr::KEEP_REPORTS - 1)) + "-9.log");
  for (const char* other : {"notes.txt", "crash-12.log", "crash-1-2.log.keep", "crash--2.log", "crash-1-.log",
                            "crash-000000000000000000000000000000000000001-1.log", "crash-1-00000000000000000001.log"}) {
    d.write(other, "");
    kept.push_back(other);
  }
  cr::prune(d.path().c_str());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(d.path()), kept);

  cr::prune(d.path().c_str());  // nothing beyond the newest left
  EXPECT_EQ(names_in(d.path()), kept);
  cr::prune((d.path() / "missing").c_str());
}

}  // namespace
