#pragma once
// Little-endian output of object records.
#include <cstdint>
#include <span>
#include <vector>

namespace formats::save::objects::write {

using Out = std::vector<std::uint8_t>;

inline void put_u8(Out& out, std::uint8_t v) { out.push_back(v); }
inline void put_u16(Out& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_i16(Out& out, std::int16_t v) { put_u16(out, static_cast<std::uint16_t>(v)); }
inline void put_u32(Out& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put_i32(Out& out, std::int32_t v) { put_u32(out, static_cast<std::uint32_t>(v)); }
inline void put_bytes(Out& out, std::span<const std::uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); }
// A map position: two bytes when wide, else the low byte (0xFFFF becomes 255).
inline void put_pos(Out& out, std::uint16_t v, bool wide) {
  if (wide) {
    put_u16(out, v);
  } else {
    out.push_back(static_cast<std::uint8_t>(v));
  }
}

}  // namespace formats::save::objects::write
