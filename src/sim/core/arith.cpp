#include "sim/core/arith.hpp"

#include <limits>

#include "sim/core/divergence.hpp"

namespace sim::core::arith {

std::int32_t div_or_zero(std::int32_t a, std::int32_t b, std::string_view note) {
  if (b == 0 || (a == std::numeric_limits<std::int32_t>::min() && b == -1)) {
    divergence::hit(note);
    return 0;
  }
  return a / b;
}

}  // namespace sim::core::arith
