#pragma once
// Arithmetic helpers: 32-bit division with the played game's truncation and
// a defined answer where the processor would fault.
#include <cstdint>
#include <string_view>

namespace sim::core::arith {

// a / b truncated toward zero. A divisor of 0, and the smallest 32-bit value
// divided by -1, give 0 and count `note` as a divergence.
std::int32_t div_or_zero(std::int32_t a, std::int32_t b, std::string_view note);

}  // namespace sim::core::arith
