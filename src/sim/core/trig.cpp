#include "sim/core/trig.hpp"

#include <cmath>

#include "sim/core/arith.hpp"

namespace sim::core::trig {

namespace {

// The ten-decimal value the tables were made with, not the full constant.
constexpr double PI_TABLE = 3.1415926536;

// Half away from zero, then cut.
std::int32_t near(double v) { return arith::to_i32(v > 0 ? v + 0.5 : v < 0 ? v - 0.5 : v); }
std::int32_t cut(double v) { return arith::to_i32(v); }

}  // namespace

Tables Tables::build() {
  Tables t;
  for (std::size_t k = 0; k < SINE_TABLES; ++k) {
    const std::size_t n = std::size_t{2} << k;
    auto& s = t.sines[k];
    s.fill(0);
    const double half = static_cast<double>(n / 2);
    for (std::size_t j = 0; j < n + n / 4; ++j) s[j] = near(std::sin(static_cast<double>(j) * PI_TABLE / half) * 65536.0);
    s[SINE_LEN - 1] = near(std::tan(PI_TABLE / static_cast<double>(n)) * 131072.0);
  }
  for (std::size_t j = 0; j < EIGHTH; ++j) {
    const double a = static_cast<double>(j) * PI_TABLE * 0.0078125;
    t.cosines[j] = cut(std::cos(a) * 65536.0);
    t.tangents[j] = cut(std::tan(a) * 65536.0);
  }
  return t;
}

}  // namespace sim::core::trig
