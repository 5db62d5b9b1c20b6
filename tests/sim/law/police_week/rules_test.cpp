/*
 * Checks a suspicion formula row by row: g over a threshold t, less a limit of 10 or more, doubled
 * and held within 0 to 255. In these rows t is b for k = 1, but 800 or 700 for k = 0 or 2 with b =
 * 500.
 */
#include "sim/law/police_week/rules.hpp"

#include <gtest/gtest.h>

namespace {

namespace pw = sim::law::police_week;

TEST(FbiSuspicionIncrease, ThresholdAccountantAndLimits) {
  struct Case {
    std::int32_t b, g;
    std::uint8_t k;
    bool accountant;
    std::uint8_t n;
    bool special;
    std::uint8_t increase;
  };
  // With an accountant the fraction is kept until the end: for n = 2 the limit is 9.88 + 0.24 =
  // 10.12, and (15 - 10.12) * 2 = 9.76 gives 9.
  for (const Case c : {
           Case{500, 3000, 1, false, 0, false, 0},      // (6 - 10) * 2 < 0
           Case{500, 20000, 1, false, 0, false, 60},    // (40 - 10) * 2
           Case{500, 200000, 1, false, 0, false, 255},  // 780, limited
           Case{500, -5, 1, false, 0, false, 0},
           Case{10, 2000, 1, false, 0, false, 20},     // t below 101 is 100
           Case{500, 20000, 0, false, 0, false, 30},   // t = 800: (25 - 10) * 2
           Case{500, 20000, 2, false, 0, true, 36},    // t = 700: (28 - 10) * 2
           // c = 9.88 + 0.12 * max(s, 1), one double expression: t = 1000.
           Case{1000, 15000, 1, true, 0, true, 10},
           Case{1000, 15000, 1, true, 1, true, 10},
           Case{1000, 15000, 1, true, 2, true, 9},
           Case{1000, 20000, 1, true, 7, true, 18},
           Case{1000, 30000, 1, true, 100, true, 16},
           Case{1000, 100000, 1, true, 255, true, 119},
           Case{1000, 30000, 1, true, 150, false, 16},  // s = 150 * 43692 / 65536 = 100
       })
    EXPECT_EQ(pw::fbi_suspicion_increase(c.b, c.g, c.k, c.accountant, c.n, c.special), c.increase)
        << c.b << " " << c.g << " k" << int{c.k} << " n" << int{c.n};
}

}  // namespace
