#pragma once
// Trouble of a city block: the hot spots set in it since the counts were
// last cleared, and its heat level of the last week.
#include <cstdint>

namespace sim::world {

struct BlockTrouble {
  std::int16_t count = 0;  // hot spots set in the block
  std::uint8_t level = 0;  // heat 0 to 255, from the last weekly heat map
  bool operator==(const BlockTrouble&) const = default;
};

}  // namespace sim::world
