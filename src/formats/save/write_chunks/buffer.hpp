#pragma once
// The byte buffer chunk writers append to, with the record format it is
// written for.
#include <cstdint>
#include <vector>

#include "formats/save/layout.hpp"
#include "formats/save/objects/field_types.hpp"

namespace formats::save::write_chunks {

// W: the chunk writers' output buffer.
struct W {
  std::vector<std::uint8_t> bytes;
  objects::Format format = objects::Format::Save;

  W() = default;
  explicit W(objects::Format f) : format(f) {}

  void u8(std::uint8_t v) { bytes.push_back(v); }
  void u32(std::uint32_t v) { objects::write::put_u32(bytes, v); }
  // Two bytes when WIDE is set now, else the low byte (0xFFFF becomes 255).
  void pos(std::uint16_t v) { objects::write::put_pos(bytes, v, wide()); }
};

}  // namespace formats::save::write_chunks
