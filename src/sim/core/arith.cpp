/*
 * Counts each refused division under its note, and finds integer roots by correcting a
 * floating-point estimate.
 */
#include "sim/core/arith.hpp"

#include "sim/core/divergence.hpp"

namespace sim::core::arith {

std::int32_t div_or_zero(std::int32_t a, std::int32_t b, std::string_view note) {
  if (auto q = checked_div(a, b)) return *q;
  divergence::hit(note);
  return 0;
}

std::uint64_t isqrt(std::uint64_t v) {
  constexpr std::uint64_t TOP = 0xFFFF'FFFFull;  // the largest root of a 64-bit value
  // A double keeps only 53 bits, so the estimate may be slightly off either way; the cap keeps r *
  // r within 64 bits.
  auto r = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v))), TOP);
  while (r > 0 && r * r > v) --r;
  while (r < TOP && (r + 1) * (r + 1) <= v) ++r;
  return r;
}

}  // namespace sim::core::arith
