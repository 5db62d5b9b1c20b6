/*
 * Checks the text of money amounts against fixed examples and against the C library's own digit
 * grouping.
 */
#include "sim/core/money_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using sim::core::money_text::money;

TEST(MoneyText, DollarCommasAndMinus) {
  // The smallest 64-bit value has no positive counterpart in its type, so it catches a plain
  // negation.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "$0"},
      {999, "$999"},
      {1000, "$1,000"},
      {1234567, "$1,234,567"},
      {-5, "-$5"},
      {-1000000, "-$1,000,000"},
      {std::numeric_limits<std::int32_t>::min(), "-$2,147,483,648"},
      {std::numeric_limits<std::int32_t>::max(), "$2,147,483,647"},
      {std::numeric_limits<std::int64_t>::min(), "-$9,223,372,036,854,775,808"},
  };
  for (const auto& [amount, text] : cases) EXPECT_EQ(money(amount), text) << amount;
}

// The C library's grouping of an English locale writes the same digits.
TEST(MoneyText, MatchesTheLocalesGrouping) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the returned string.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "en_US.UTF-8") && !std::setlocale(LC_NUMERIC, "en_US.utf8"))
    GTEST_SKIP() << "no en_US locale";
  for (std::int32_t amount : {0, 999, 1000, -1234567, std::numeric_limits<std::int32_t>::max()}) {
    char buf[32];
    // The sign is handled apart since it goes before the dollar. The smallest 32-bit value is left
    // out of the list because negating it would overflow.
    std::snprintf(buf, sizeof buf, "%'d", amount < 0 ? -amount : amount);
    EXPECT_EQ(money(amount), std::string(amount < 0 ? "-$" : "$") + buf) << amount;
  }
  // The locale belongs to the whole process, so later tests would inherit it.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
