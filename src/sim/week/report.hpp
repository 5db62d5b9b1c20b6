#pragma once
// The report of a weekly turn: one entry per step it ran.
#include <cstdint>
#include <string>
#include <vector>

namespace sim::week {

struct WeekStep {
  std::string label;
  std::uint64_t draws = 0;  // random draws the step made
  std::uint8_t status = 0;  // 1 and 2: the step is not reproduced yet
  bool operator==(const WeekStep&) const = default;
};

struct WeekReport {
  std::vector<WeekStep> steps;
  bool operator==(const WeekReport&) const = default;
};

}  // namespace sim::week
