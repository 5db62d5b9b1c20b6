#pragma once
// One goal of a walking person: the 40-byte goal record and, for kind 6, a
// nested goal list.
#include <array>
#include <cstdint>
#include <deque>

namespace sim::tick::goals {

struct Goal {
  std::deque<Goal> sub;
  std::array<std::uint8_t, 40> raw{};

  std::uint8_t kind() const { return raw[5]; }
  bool operator==(const Goal&) const = default;
};

// Head first.
using GoalList = std::deque<Goal>;

}  // namespace sim::tick::goals
