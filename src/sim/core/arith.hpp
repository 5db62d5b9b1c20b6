#pragma once
// Arithmetic helpers: 32-bit division with the played game's truncation and
// a defined answer where the processor would fault, the one double-to-integer
// conversion, the integer root and the distance of two fine-unit
// differences.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace sim::core::arith {

// a / b truncated toward zero; nothing where the processor would fault (a
// divisor of 0, the smallest 32-bit value divided by -1).
inline std::optional<std::int32_t> checked_div(std::int32_t a, std::int32_t b) {
  if (b == 0 || (a == std::numeric_limits<std::int32_t>::min() && b == -1)) return std::nullopt;
  return a / b;
}

// `checked_div`, where a fault gives 0 and counts `note` as a divergence.
std::int32_t div_or_zero(std::int32_t a, std::int32_t b, std::string_view note);

// Toward zero, saturating at the 32-bit range; not-a-number gives 0.
inline std::int32_t to_i32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

// The largest integer whose square does not exceed v.
std::uint64_t isqrt(std::uint64_t v);

// `isqrt`, saturating at the largest 32-bit value.
inline std::int32_t isqrt_i32(std::uint64_t v) {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(isqrt(v), std::numeric_limits<std::int32_t>::max()));
}

// sqrt(dx^2 + dy^2) in double precision, converted by `to_i32`.
inline std::int32_t hypot_i32(double dx, double dy) { return to_i32(std::sqrt(dx * dx + dy * dy)); }

}  // namespace sim::core::arith

namespace sim::core::arith {

// 32-bit sums and products that wrap as the processor's do.
inline std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// v × num / 2^19 rounded down, the fixed-point factors of the attitude
// changes (498085 is about 0.95, 419440 about 0.8, 576730 about 1.1).
inline std::uint32_t scale_q19(std::uint32_t v, std::uint32_t num) {
  return static_cast<std::uint32_t>(std::uint64_t{v} * num >> 19);
}
// The same for a byte, saturating at 255.
inline std::uint8_t scale_q19_sat(std::uint8_t v, std::uint32_t num) {
  const std::uint32_t r = scale_q19(v, num);
  return static_cast<std::uint8_t>(r > 255 ? 255 : r);
}

}  // namespace sim::core::arith
