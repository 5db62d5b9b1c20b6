/*
 * Checks the integer helpers at the edges where plain C++ arithmetic would fault, overflow or
 * round differently: division, fixed-point scaling and the integer square root. Division also
 * reports its faulting cases to a divergence counter, which the tests read before and after a
 * call.
 */
#include "sim/core/arith.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "sim/core/divergence.hpp"

namespace {

using sim::core::arith::div_or_zero;
namespace divergence = sim::core::divergence;

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

TEST(Arith, DivisionTruncatesTowardZeroAndNotesTheFaultingCases) {
  struct Case {
    std::int32_t a, b, want;
    bool noted;
  };
  // MIN / -1 would be 2147483648, one more than 32 bits hold, so it yields 0 and is noted like a
  // zero divisor; MIN + 1 still negates cleanly.
  const Case cases[] = {
      {7, 2, 3, false},    {-7, 2, -3, false}, {7, -2, -3, false}, {MIN, 1, MIN, false},
      {MIN, -1, 0, true},  {5, 0, 0, true},    {0, 0, 0, true},    {MIN + 1, -1, -(MIN + 1), false},
  };
  for (const Case& c : cases) {
    const auto before = divergence::count("arith test");
    EXPECT_EQ(div_or_zero(c.a, c.b, "arith test"), c.want) << c.a << " / " << c.b;
    EXPECT_EQ(divergence::count("arith test") - before, c.noted ? 1u : 0u) << c.a << " / " << c.b;
  }
}

TEST(Arith, FixedPointFactorsRoundDownAndSaturate) {
  using sim::core::arith::scale_q19;
  using sim::core::arith::scale_q19_sat;
  // The factor is in units of 1 / 524288: 231 * 576730 / 524288 is 254.1, 232 gives 255.2 and 255
  // gives 280.5, which is capped at 255.
  EXPECT_EQ(scale_q19_sat(231, 576730), 254);
  EXPECT_EQ(scale_q19_sat(232, 576730), 255);
  EXPECT_EQ(scale_q19_sat(255, 576730), 255);
  EXPECT_EQ(scale_q19(255, 419440), 204u);
  EXPECT_EQ(scale_q19(200, 498085), 190u);
  EXPECT_EQ(scale_q19(0xFFFFFFFFu, 524288), 0xFFFFFFFFu);  // no 32-bit overflow inside
}

TEST(Arith, IntegerRootTruncatesAndKeepsTo32Bits) {
  using sim::core::arith::isqrt;
  for (const std::uint64_t v : {0ull, 1ull, 2ull, 3ull, 4ull, 99ull, 100ull, (1ull << 52) - 1, (1ull << 52) + 1,
                                 0xFFFFFFFFull * 0xFFFFFFFFull})
    EXPECT_EQ(isqrt(v), static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(v)))) << v;
  EXPECT_EQ(isqrt(0), 0u);
  EXPECT_EQ(isqrt(~std::uint64_t{0}), 0xFFFF'FFFFull);
  EXPECT_EQ(isqrt(99), 9u);
  // The root 0xFFFFFFFF does not fit a signed 32-bit value, so this variant stops at the maximum.
  EXPECT_EQ(sim::core::arith::isqrt_i32(~std::uint64_t{0}), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
