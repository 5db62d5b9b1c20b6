#pragma once
// What a new city's first population week can fail with.
#include <cstdint>
#include <string>

#include "base/text.hpp"

namespace sim::week::population_week {

struct PopulationError {
  enum Kind : std::uint8_t { NoAssets, NoTemplate };
  Kind kind = NoAssets;
  std::uint8_t missing = 0;  // the template NoTemplate names

  // "NoAssets" or "NoTemplate(7)".
  std::string debug() const {
    return kind == NoAssets ? std::string("NoAssets") : base::cat("NoTemplate(", missing, ")");
  }
  bool operator==(const PopulationError&) const = default;
};

}  // namespace sim::week::population_week
