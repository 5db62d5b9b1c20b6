#pragma once
// A puff of gun smoke (object kind 7): 14 bytes.
#include <cstdint>

#include "formats/save/objects/field_types.hpp"

namespace formats::save::objects::chunks {

struct Type07 {
  Entity base;
  std::uint8_t state = 0;  // 0 when made
  TVN_FIELDS(Type07, base, TVN_AS(f_18, state))
};

}  // namespace formats::save::objects::chunks
