#pragma once
// Little-endian output of object records.
#include <cstdint>
#include <span>
#include <vector>

#include "base/bytes.hpp"

namespace formats::save::objects::write {

using Out = std::vector<std::uint8_t>;

// The byte writers of every layer, under the names the record codecs use.
using base::put_bytes;
using base::put_i16;
using base::put_i32;
using base::put_u16;
using base::put_u32;
using base::put_u8;

// A map position: two bytes when wide, else the low byte (0xFFFF becomes 255).
inline void put_pos(Out& out, std::uint16_t v, bool wide) {
  if (wide) {
    put_u16(out, v);
  } else {
    out.push_back(static_cast<std::uint8_t>(v));
  }
}

}  // namespace formats::save::objects::write
