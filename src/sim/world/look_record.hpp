#pragma once
// Look records and look sequences of the look generator of new businesses.
#include <array>
#include <cstdint>
#include <vector>

namespace sim::world {

struct LookRecord {
  std::vector<std::uint8_t> choices;  // each an index into the look sequences
  std::uint16_t first = 0;            // first value of every look made from the record

  bool operator==(const LookRecord&) const = default;
};

struct LookSequence {
  std::array<std::vector<std::uint16_t>, 3> lists;

  bool operator==(const LookSequence&) const = default;
};

}  // namespace sim::world
