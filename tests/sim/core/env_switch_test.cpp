/*
 * Checks the rules that turn an environment variable into a yes or no, and the two ways of asking:
 * EnvNow looks the variable up on every use, while EnvCell keeps its first answer until a Force
 * guard overrides it.
 */
#include "sim/core/env_switch.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped.hpp"

namespace {

using sim::core::EnvCell;
using sim::core::EnvRule;
using sim::core::env_switch;

constexpr const char* VAR = "TOLVANE_TEST_SWITCH";

TEST(EnvSwitch, TheTruthRules) {
  struct Case {
    std::optional<std::string> value;
    bool exactly_one, set_not_zero, on_unless_zero, present;
  };
  // Bytes that are not valid UTF-8 act like an empty value: not "on" for SetNotZero, not "off" for
  // OnUnlessZero, but still present. Nothing is trimmed or read as a number, so " 1" is not
  // exactly one and "00" is not zero.
  const Case cases[] = {
      {std::nullopt, false, false, true, false}, {"", false, false, true, true},
      {"0", false, false, false, true},           {"1", true, true, true, true},
      {"yes", false, true, true, true},           {"00", false, true, true, true},
      {" 1", false, true, true, true},            {"\xFF\xFE", false, false, true, true},
      {"caf\xC3\xA9", false, true, true, true},
      {"\xC0\xAF", false, false, true, true},  // overlong: not valid text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : std::string("unset"));
    test_support::ScopedEnv env(VAR, c.value);
    EXPECT_EQ(env_switch(VAR, EnvRule::ExactlyOne), c.exactly_one);
    EXPECT_EQ(env_switch(VAR, EnvRule::SetNotZero), c.set_not_zero);
    EXPECT_EQ(env_switch(VAR, EnvRule::OnUnlessZero), c.on_unless_zero);
    EXPECT_EQ(env_switch(VAR, EnvRule::Present), c.present);
  }
}

TEST(EnvSwitch, AnEnvNowReadsAtEveryUse) {
  static constexpr sim::core::EnvNow now{VAR, EnvRule::Present};
  {
    test_support::ScopedEnv env(VAR, "");
    EXPECT_TRUE(now.on());
  }
  EXPECT_FALSE(now.on());
}

TEST(EnvSwitch, ACellReadsOnce) {
  static constinit EnvCell cell{VAR, EnvRule::ExactlyOne};
  {
    test_support::ScopedEnv env(VAR, "1");
    EXPECT_TRUE(cell.on());
  }
  EXPECT_TRUE(cell.on());  // the variable is gone, the answer stays
  {
    // Unread makes the cell look again, and the variable is now unset. The guards unwind in
    // reverse order, so the cell ends with its first cached answer, true.
    auto forget = EnvCell::Force::unread(cell);
    EXPECT_FALSE(cell.on());
    EnvCell::Force on(cell, true);
    EXPECT_TRUE(cell.on());
  }
  EXPECT_TRUE(cell.on());
}

}  // namespace
