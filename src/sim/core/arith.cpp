#include "sim/core/arith.hpp"

#include "sim/core/divergence.hpp"

namespace sim::core::arith {

std::int32_t div_or_zero(std::int32_t a, std::int32_t b, std::string_view note) {
  if (auto q = checked_div(a, b)) return *q;
  divergence::hit(note);
  return 0;
}

}  // namespace sim::core::arith
