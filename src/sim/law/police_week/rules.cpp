/*
 * Works out one weekly suspicion increase from how many times a scaled base fits into `g`.
 */
#include "sim/law/police_week/rules.hpp"

#include <algorithm>

#include "sim/core/arith.hpp"

namespace sim::law::police_week {

std::uint8_t fbi_suspicion_increase(std::int32_t b, std::int32_t g, std::uint8_t k, bool has_accountant,
                                    std::uint8_t n, bool special) {
  if (g < 0) return 0;
  std::int32_t t = special ? core::arith::wrap_mul(k == 2 ? 14 : 10, b) / 10
                           : core::arith::wrap_mul(b, k == 0 ? 16 : k == 2 ? 8 : 10) / 10;
  // The floor of 100 also rules out dividing by zero or a negative base.
  if (t < 101) t = 100;
  const std::int32_t s = special ? n : static_cast<std::int32_t>(std::int64_t{n} * 43692 / 65536);
  const double c = has_accountant ? 9.88 + 0.12 * std::max(s, 1) : 10.0;
  const std::uint32_t q = static_cast<std::uint32_t>(g) / static_cast<std::uint32_t>(t);
  // With `b` 200, `k` 0, `g` 6400 and neither flag, 6400 / 320 is 20 and the result (20 - 10) * 2
  // = 20.
  return static_cast<std::uint8_t>(std::clamp(core::arith::to_i32((q - c) * 2), 0, 255));
}

}  // namespace sim::law::police_week
