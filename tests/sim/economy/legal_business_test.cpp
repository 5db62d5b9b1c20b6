#include "sim/economy/legal_business.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using sim::economy::legal_business::profit_kind7;

TEST(LegalBusiness, ProfitKind7) {
  formats::save::economy::Table16 values;
  values.rows = {{0, 0, 0}, {0, 0, 300}, {10, -75}};
  const std::vector<std::uint8_t> percent = {50, 80, 120};
  struct Case {
    const char* name;
    std::uint8_t ck;
    bool owner;
    std::uint32_t land;
    std::uint8_t column, extra, state;
    std::int16_t j;
    std::vector<std::uint8_t> table;
    std::int32_t profit;
  };
  const std::vector<Case> cases = {
      {"no controller, no owner", 0, false, 1, 2, 9, 0, 2, percent, 0},
      {"no controller, an owner: full value", 0, true, 1, 2, 0, 1, 2, percent, -300},
      {"other controller: full value and the extra", 3, false, 1, 2, 20, 0, 2, percent, -320},
      {"works: no extra", 3, false, 1, 2, 20, 2, 2, percent, -300},
      {"squad, J = 0: first entry", 1, false, 1, 2, 0, 1, 0, percent, -150},
      {"gang, J = 2", 2, false, 1, 2, 0, 1, 2, percent, -240},
      {"gang, J past the table: last entry", 2, false, 1, 2, 0, 1, 40, percent, -360},
      {"negative J: first entry", 2, false, 1, 2, 0, 1, -3, percent, -150},
      {"empty percent table: 100 %", 1, false, 1, 2, 0, 1, 2, {}, -300},
      {"negative value truncates toward zero", 2, false, 2, 1, 0, 1, 2, {33}, 24},
      {"missing row or column counts as 0", 3, false, 9, 2, 5, 0, 1, percent, -5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(profit_kind7(c.ck, c.owner, values, c.land, c.column, c.extra, c.state, c.j, c.table), c.profit)
        << c.name;
}

}  // namespace
