#pragma once
// Looks of damaged buildings, built from the locations file.
#include <array>
#include <cstdint>
#include <vector>

#include "formats/locations.hpp"

namespace sim::world::damage_looks {

using Table = std::array<std::uint16_t, 16>;

struct DamageLooks {
  std::array<std::vector<Table>, 3> tables;  // one list per damage table of the file
  std::uint16_t default_value = 0;

  // Each 32-byte block becomes 16 little-endian values; the default is the
  // first entry of value list A, or 0 when it is empty.
  static DamageLooks from_locations(const formats::locations::LocationsDat& locations);

  bool operator==(const DamageLooks&) const = default;
};

}  // namespace sim::world::damage_looks
