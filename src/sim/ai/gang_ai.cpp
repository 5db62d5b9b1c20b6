/*
 * Adds each gang column's remembered values to its hostility byte, then moves the memory down one
 * row and clears the first.
 */
#include "sim/ai/gang_ai.hpp"

#include <algorithm>

#include "base/fatal.hpp"

namespace sim::ai::gang_ai {

void apply_hostility_memory(formats::save::objects::GangBytes& hostility, std::array<std::uint8_t, 16>& memory) {
  // Four rows of four gang columns, this week's row first.
  for (std::size_t k = 0; k < 4; ++k) {
    // The floor of 106 applies before the older rows: 100 with 3 this week and 5 last week gives
    // 106, then 111.
    std::uint32_t x = std::max<std::uint32_t>(hostility.v[k] + memory[k], 106);
    x = std::min<std::uint32_t>(x, 255);
    for (std::size_t row = 1; row < 4; ++row) x = std::min<std::uint32_t>(x + memory[row * 4 + k], 255);
    hostility.v[k] = static_cast<std::uint8_t>(x);
  }
  std::copy_backward(memory.begin(), memory.begin() + 12, memory.end());
  std::fill(memory.begin(), memory.begin() + 4, 0);
}

}  // namespace sim::ai::gang_ai
