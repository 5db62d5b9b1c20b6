#pragma once
// Sprites of the installed game's sprite tables and embedded sprite lists.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::spr {

struct Sprite {
  std::vector<std::uint8_t> pixels;  // width x height, rows top to bottom; 0 is transparent
  std::uint16_t width = 0;           // below 32,768
  std::uint16_t height = 0;          // below 32,768
  std::int16_t x_offset = 0;         // added to the drawing position
  std::int16_t y_offset = 0;
  std::uint16_t centre_width = 0;    // width used to centre on an anchor; 0: use width
  std::uint16_t lift = 0;            // pixels raised above the anchor

  bool operator==(const Sprite&) const = default;
};

// A sprite table (.spr): a u32 count, 16-byte entries, then the pixel data
// the entries point at (blocks may be shared or overlap).
Result<std::vector<Sprite>> parse(std::span<const std::uint8_t> bytes);

}  // namespace formats::spr
