#pragma once
// The business orders that the attacks on businesses make and the goal
// turn turns into jobs.
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::ai::biz_order {

// One job at a tile, against the object when there is one.
struct Target {
  std::optional<world::object::ObjId> target;
  std::int16_t x = 0, y = 0;
  std::uint8_t crime = 0;
  bool operator==(const Target&) const = default;
};
// Explore orders over the listed blocks (x, y).
struct Blocks {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> blocks;
  bool operator==(const Blocks&) const = default;
};
// One job at a tile packed as x | y << 16.
struct Spot {
  std::uint32_t word = 0;
  std::uint8_t crime = 0;
  bool operator==(const Spot&) const = default;
};

using BizOrder = std::variant<Target, Blocks, Spot>;

}  // namespace sim::ai::biz_order
