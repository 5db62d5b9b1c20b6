#pragma once
// The price of a kind-6 or kind-7 building on land of a class.
#include <cstdint>

namespace sim::economy {

inline std::int32_t kind67_value(std::uint8_t kind, std::int32_t land_class, bool empty) {
  if (kind == 6) {
    const std::int32_t m = 400 * (land_class + 15) / 3;
    return empty ? 3 * m / 4 + 1500 : m + 2000;
  }
  const std::int32_t n = 100 * (land_class + 15) / 3;
  return empty ? (3 * n + 1500) / 4 : n + 500;
}

}  // namespace sim::economy
