#pragma once
// Crime events: the working model of one event's week, the people and court
// officers its rules read.
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <vector>

#include "formats/save/objects/field_types.hpp"
#include "sim/core/switch.hpp"

namespace sim::law::crime_events {

inline core::Switch FIX_GP8;
inline void set_fix_gp8(bool on) { FIX_GP8.set(on); }
inline bool fix_gp8() { return FIX_GP8.on(); }

// What the rules know of one person.
struct Person {
  formats::save::objects::GangBytes hostility;
  formats::save::objects::GangBytes fear;
  std::uint32_t flags = 15;  // gang bits in the low five; 15 without a gang part
  std::int16_t suspicion = 0;
  std::uint8_t bits_24b = 0;   // the life state
  bool juror = false;          // bit 0 of byte 5 of the actor bits
  bool witness = false;        // the witness bit of the packed status word
  bool has_gang_link = false;  // a "+0x74" link to an object
  bool operator==(const Person&) const = default;
};

// A court officer's eight per-gang values.
struct Officer {
  std::array<std::uint32_t, 8> v{};
  std::uint64_t load() const { return std::accumulate(v.begin(), v.end(), std::uint64_t{0}); }
  bool operator==(const Officer&) const = default;
};

// One event as its week works on it; people are indices into the run's
// table of event people, judge and attorney indices into their lists.
struct CrimeEvent {
  std::uint32_t event_id = 0;
  std::uint32_t owner = 0;
  std::uint8_t crime_type = 0;
  formats::save::objects::Pos pos;
  std::uint8_t state = 1;
  std::uint8_t countdown = 0;
  bool flag_14c = false;
  std::uint8_t weeks_left = 0;
  std::uint8_t room = 0;
  std::uint32_t evidence = 0;
  std::optional<std::uint32_t> judge;
  std::optional<std::uint32_t> attorney;
  std::optional<std::uint32_t> lead;    // "+0x2C"
  std::optional<std::uint32_t> second;  // "+0x44"
  std::vector<std::uint32_t> perpetrators;  // "+0x10"
  std::vector<std::uint32_t> witnesses;     // "+0x1C"
  std::vector<std::uint32_t> jurors;        // "+0x3C"
  bool operator==(const CrimeEvent&) const = default;
};

}  // namespace sim::law::crime_events
