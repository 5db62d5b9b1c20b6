#pragma once
// A road vehicle's flag bytes as saved and the 32-bit words the driving code
// works with: each byte's bits are moved to the word's bit order on reading
// and back on writing; only the low byte of a word is saved.
#include <array>
#include <cstdint>

namespace sim::vehicles::vehicle::flag_bytes {

// Word bit i comes from byte bit FROM[i], for i = 0 .. 7.
using Order = std::array<std::uint8_t, 8>;
inline constexpr Order B0 = {7, 6, 5, 1, 2, 3, 4, 0};    // b_0
inline constexpr Order LANE = {6, 7, 4, 5, 2, 3, 1, 0};  // bits_140
inline constexpr Order B158 = {7, 6, 5, 3, 4, 1, 2, 0};  // bits_158
inline constexpr Order B1 = {2, 3, 4, 5, 6, 7, 1, 0};    // b_1

constexpr std::uint32_t widen(std::uint8_t byte, const Order& from) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < 8; ++i) w |= std::uint32_t{(byte >> from[i]) & 1u} << i;
  return w;
}
constexpr std::uint8_t narrow(std::uint32_t word, const Order& from) {
  std::uint32_t b = 0;
  for (std::size_t i = 0; i < 8; ++i) b |= ((word >> i) & 1u) << from[i];
  return static_cast<std::uint8_t>(b);
}

}  // namespace sim::vehicles::vehicle::flag_bytes
