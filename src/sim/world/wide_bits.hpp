#pragma once
// The per-gang facts of gang slots 4 to 7, which the saved records have no
// room for: side tables keyed by tile key (block << 5 | tile) or object id,
// with the bit layout of the records shifted down by four gangs. An entry
// whose value would be 0 is removed.
#include <cstdint>
#include <map>

namespace sim::world {

struct WideBits {
  std::map<std::uint32_t, std::uint8_t> tile_known_bits;
  std::map<std::uint32_t, std::uint8_t> tile_attack_marks;
  std::map<std::uint32_t, std::uint16_t> tile_business_states;
  std::map<std::uint32_t, std::uint8_t> person_known_bits;
  std::map<std::uint32_t, std::uint8_t> person_attack_marks;
  std::map<std::uint32_t, std::uint8_t> payroll_this_week;
  std::map<std::uint32_t, std::uint8_t> payroll_last_week;
  std::map<std::uint32_t, std::uint16_t> fbi_counters;
  std::map<std::uint32_t, std::uint8_t> seen_tags_high;  // not saved
  std::map<std::uint32_t, std::uint8_t> tip_off_bits;
  bool operator==(const WideBits&) const = default;
};

}  // namespace sim::world
