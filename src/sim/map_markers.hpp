#pragma once
// Scripts and frame counts of the damage markers shown on the map.
#include <cstdint>
#include <vector>

#include "formats/locations.hpp"

namespace sim::map_markers {

struct ScriptStep {
  std::vector<std::uint32_t> images;  // image numbers in the low 16 bits
  std::vector<std::uint16_t> dx;      // same length as images
  std::vector<std::uint16_t> dy;      // same length; 48 is subtracted when placed
  std::uint8_t flag = 0;              // non-zero: yes

  bool operator==(const ScriptStep&) const = default;
};

struct MarkerData {
  std::vector<std::vector<ScriptStep>> steps;  // per script
  std::vector<std::uint8_t> frames;            // per image group, its image count (at most 255)

  static MarkerData from_damage(const formats::locations::DamageDat& damage);

  bool operator==(const MarkerData&) const = default;
};

}  // namespace sim::map_markers
