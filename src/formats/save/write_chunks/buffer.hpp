#pragma once
// The byte buffer chunk writers append to, with the layout it is written in.
#include <cstdint>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::write_chunks {

// W: the chunk writers' output buffer.
struct W {
  std::vector<std::uint8_t> bytes;
  Layout layout;

  W() = default;
  explicit W(const Layout& l) : layout(l) {}

  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u32(std::uint32_t v) { objects::write::put_u32(bytes, v); }
  // Two bytes in the wide layout, else the low byte (0xFFFF becomes 255).
  void pos(std::uint16_t v) {
    if (layout.wide) {
      objects::write::put_u16(bytes, v);
    } else {
      bytes.push_back(static_cast<std::uint8_t>(v));
    }
  }
};

}  // namespace formats::save::write_chunks
