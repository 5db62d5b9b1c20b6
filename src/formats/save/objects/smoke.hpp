#pragma once
// A puff of gun smoke (object kind 7): 14 bytes.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::chunks {

struct Type07 {
  Entity base;
  std::uint8_t f_18 = 0;  // state; 0 when made
  TVN_FIELDS(Type07, base, f_18)
};

}  // namespace formats::save::objects::chunks
