#pragma once
// Small person records: judge, attorney, the persons of kinds 0x18 and 0x19,
// and the mayor.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/save/objects/vehicle.hpp"

namespace formats::save::objects::person {

// A judge (kind 0x15): the bribes of each gang slot (32-bit counts) and
// the candidate flag (the judge has stood for election).
struct Type15 {
  Civilian base;
  GangTable<32> bribes;
  std::uint8_t candidate = 0;
  TVN_FIELDS(Type15, base, TVN_AS(f_70, bribes), TVN_AS(f_80, candidate))
};

// An attorney (kind 0x16): its rank, then the bribes as the judge keeps them.
struct Type16 {
  Civilian base;
  std::uint8_t rank = 0;
  GangTable<32> bribes;
  TVN_FIELDS(Type16, base, TVN_AS(f_70, rank), TVN_AS(f_74, bribes))
};

// A city person of kind 0x18.
struct Type18 {
  Civilian base;
  Pos pos_70;
  BitGrid grid_78;
  std::uint32_t f_88 = 0;
  TVN_FIELDS(Type18, base, pos_70, grid_78, f_88)
};

// A person of kind 0x19, stored exactly as a civilian.
struct Type19 {
  Civilian base;
  TVN_FIELDS(Type19, base)
};

// The mayor (kind 0x20); the garage stands before the person.
struct Type20 {
  vehicle::Garage garage;
  Civilian base;
  std::uint32_t term_weeks = 0;
  TVN_FIELDS(Type20, garage, base, TVN_AS(f_b8, term_weeks))
};

}  // namespace formats::save::objects::person
