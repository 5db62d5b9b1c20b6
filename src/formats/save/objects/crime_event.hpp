#pragma once
// A crime held by the police or the FBI (25 bytes in every layout).
#include <cstdint>

#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::person {

struct CrimeEvent {
  Pos pos;
  std::uint8_t crime_type = 0;
  std::uint32_t event_id = 0;
  std::uint8_t bits_14a = 0;  // state left by the weekly crime-events phase
  std::uint8_t bits_14b = 0;
  std::uint8_t bits_14c = 0;  // yes/no flag
  std::uint32_t evidence = 0;
  std::uint8_t weeks_left = 0;
  std::uint32_t owner = 0;
  std::uint8_t f_07 = 0;
  std::uint8_t room = 0;
  TVN_FIELDS(CrimeEvent, pos, crime_type, event_id, bits_14a, bits_14b, bits_14c, evidence, weeks_left, owner, f_07,
             room)
};

}  // namespace formats::save::objects::person
