#pragma once
// A pending change of a map tile's flag word, made outside the tick.
#include <cstdint>

namespace sim::world {

struct TileMark {
  std::uint32_t clear = 0;  // flags = (flags & ~clear) | set
  std::uint32_t set = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const TileMark&) const = default;
};

}  // namespace sim::world
