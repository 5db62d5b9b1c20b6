#pragma once
// Little-endian output of object records.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/bytes.hpp"
#include "formats/save/layout.hpp"

namespace formats::save::objects::write {

// The bytes written so far and the layout they are written in.
struct Out {
  std::vector<std::uint8_t> bytes;
  Layout layout;

  Out() = default;
  explicit Out(const Layout& l) : layout(l) {}
};

// The byte writers of every layer, under the names the record codecs use.
using base::put_bytes;
using base::put_i16;
using base::put_i32;
using base::put_u16;
using base::put_u32;
using base::put_u8;

inline void put_u8(Out& out, std::uint8_t v) { out.bytes.push_back(v); }
inline void put_u16(Out& out, std::uint16_t v) { base::put_u16(out.bytes, v); }
inline void put_i16(Out& out, std::int16_t v) { base::put_i16(out.bytes, v); }
inline void put_u32(Out& out, std::uint32_t v) { base::put_u32(out.bytes, v); }
inline void put_i32(Out& out, std::int32_t v) { base::put_i32(out.bytes, v); }
inline void put_bytes(Out& out, std::span<const std::uint8_t> b) { base::put_bytes(out.bytes, b); }

// A map position: two bytes when wide, else the low byte (0xFFFF becomes 255).
inline void put_pos(Out& out, std::uint16_t v) {
  if (out.layout.wide) {
    put_u16(out, v);
  } else {
    out.bytes.push_back(static_cast<std::uint8_t>(v));
  }
}

}  // namespace formats::save::objects::write
