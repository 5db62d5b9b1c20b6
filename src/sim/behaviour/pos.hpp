#pragma once
// A map position: tile column and row, and the offsets inside the tile
// (96 by 96 fine units; fine coordinate = tile * 96 + offset).
#include <cstdint>

namespace sim::behaviour {

struct Pos {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int8_t sx = 0;
  std::int8_t sy = 0;
  bool operator==(const Pos&) const = default;
};

}  // namespace sim::behaviour
