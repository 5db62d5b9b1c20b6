/*
 * Weighs the goods against a total and lets one random draw decide the hit.
 */
#include "sim/law/patrol/business/record.hpp"

#include "sim/core/rng.hpp"

namespace sim::law::patrol::business {

bool CheckedBusiness::hit(core::rng::GameRng& rng) const {
  const std::int32_t P = p, A0 = a0, A1 = a1, A2 = a2;
  const std::int32_t q0 = (A0 + 99) / 100, q1 = (A1 + 99) / 100;
  std::int32_t r = 0;
  if (f0 && f1) r = (10 * P - q0 - q1) * 100 + 1000 * P - (100 * q0 + A1);
  else if (f0) r = (10 * P - q0) * 100;
  else if (f1) r = 1000 * P - A1;
  const std::int32_t t = goods();
  std::int32_t d = t + r + (f2 ? 100 * P - A2 : 0);
  if (d == 0) d = 1;
  const auto roll = static_cast<std::int32_t>(rng.next() % 10);
  // Whole-number division comes first: t = 50 and d = 100 give 5, so rolls 6 to 9 hit.
  return 10 * t / d + roll >= 11;
}

}  // namespace sim::law::patrol::business
