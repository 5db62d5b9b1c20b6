/*
 * Checks the process-wide table of named times: when it prints, how it adds up and sorts, and that
 * a report empties it. As the tests share that table, they drain it first.
 */
#include "sim/core/timing.hpp"

#include <gtest/gtest.h>

#include "support/scoped.hpp"

namespace {

using namespace std::chrono_literals;
using sim::core::EnvCell;
namespace timing = sim::core::timing;

std::string report(std::string_view title) {
  testing::internal::CaptureStderr();
  timing::report(title);
  return testing::internal::GetCapturedStderr();
}

// Empties the process-wide table.
void drain() {
  // Forced on, since a report with the switch off prints nothing and could not be relied on to
  // clear the table.
  EnvCell::Force on(timing::TIMING, true);
  report("");
}

TEST(Timing, TheSwitchDecidesWhetherAReportPrints) {
  struct Case {
    std::optional<std::string> value;
    bool prints;
  };
  const Case cases[] = {{"0", false}, {"", false}, {std::nullopt, false}, {"1", true}, {"yes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("unset"));
    drain();
    test_support::ScopedEnv env("QZ_TIMING", c.value);
    // The switch remembers its first answer, so without this the later cases would repeat the
    // first one's.
    auto forget = EnvCell::Force::unread(timing::TIMING);
    timing::add("phase", 2ms);
    EXPECT_EQ(timing::enabled(), c.prints);
    EXPECT_EQ(report("t").empty(), !c.prints);
  }
  drain();
}

TEST(Timing, ReportSortsByTotalAndEmptiesTheTable) {
  drain();
  EnvCell::Force on(timing::TIMING, true);
  // Both add forms share one entry per name: 2 + 1.5 + 1.5 = 5.0 ms over 3 calls is 1.667 each. A
  // zero time is still listed.
  timing::add("a", 2ms);
  timing::add_str(std::string("b"), 9ms);
  timing::add("a", 1500us);
  timing::add_str(std::string("a"), 1500us);
  timing::add("c", 0ns);
  EXPECT_EQ(report("turn 1"),
            "timing turn 1: b 9.0 ms/1 calls (9.000 ms/call); a 5.0 ms/3 calls (1.667 ms/call); c 0.0 ms/1 calls "
            "(0.000 ms/call);\n");
  EXPECT_EQ(report("turn 2"), "");
}

TEST(Timing, EqualTotalsKeepTheirFirstOrderAndSecondsCarry) {
  drain();
  EnvCell::Force on(timing::TIMING, true);
  timing::add("x", 1ms);
  timing::add("y", 1ms);
  // 999999999 + 2 nanoseconds passes one second and must print as 1000.0 ms.
  timing::add("z", 999999999ns);
  timing::add("z", 2ns);
  EXPECT_EQ(report("r"),
            "timing r: z 1000.0 ms/2 calls (500.000 ms/call); x 1.0 ms/1 calls (1.000 ms/call); y 1.0 ms/1 calls "
            "(1.000 ms/call);\n");
}

}  // namespace
