#pragma once
// Whether a position lies in a gang's area, asked by the person factories.
#include <cstddef>
#include <cstdint>

namespace sim::world {

class Territory {
 public:
  virtual ~Territory() = default;
  // x and y in fifths of a tile.
  virtual bool in_area(std::size_t gang, std::int16_t x, std::int16_t y) const = 0;
};

}  // namespace sim::world
