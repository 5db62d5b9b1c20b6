#pragma once
// Fixed-point direction tables: sines for 2 to 256 steps a turn, and the
// cosines and tangents of the first eighth of a turn in 256 steps.
#include <array>
#include <cstdint>

namespace sim::core::trig {

inline constexpr std::size_t SINE_LEN = 321;
inline constexpr std::size_t SINE_TABLES = 8;
inline constexpr std::size_t EIGHTH = 33;

struct Tables {
  // Table k is for n = 2^(k+1) steps: entry j is sin(j turns / n) * 65536,
  // rounded, for j below n + n/4 (so the cosine of step j is entry j + n/4);
  // entries up to 319 after that are 0; entry 320 is tan(half a step) * 131072.
  std::array<std::array<std::int32_t, SINE_LEN>, SINE_TABLES> sines{};
  // cos and tan of j / 256 turn times 65536, cut toward zero, j = 0..32.
  std::array<std::int32_t, EIGHTH> cosines{};
  std::array<std::int32_t, EIGHTH> tangents{};

  static Tables build();
  // The 256-step table.
  const std::array<std::int32_t, SINE_LEN>& sine_256() const { return sines[SINE_TABLES - 1]; }

  bool operator==(const Tables&) const = default;
};

}  // namespace sim::core::trig
