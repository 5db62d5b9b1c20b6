#pragma once
// How many draws lead the world's generator from one state to another.
#include <cstdint>

#include "sim/core/rng.hpp"

namespace sim::vehicles::vehicle_run {

// The generator has full period, so every state follows every other; the
// count is found bit by bit, 32 steps at most.
constexpr std::uint32_t draws_between(std::uint32_t from, std::uint32_t to) {
  std::uint32_t mul = core::rng::MUL, add = core::rng::ADD, bit = 1, n = 0;
  while (from != to) {
    if ((from & bit) != (to & bit)) {
      from = from * mul + add;
      n |= bit;
    }
    add = (mul + 1) * add;
    mul *= mul;
    bit <<= 1;
  }
  return n;
}

}  // namespace sim::vehicles::vehicle_run
