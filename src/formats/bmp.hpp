#pragma once
// Uncompressed 8-bit Windows bitmaps.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"
#include "formats/pal.hpp"

namespace formats::bmp {

struct Bmp {
  std::vector<pal::Rgb> palette;
  std::vector<std::uint8_t> pixels;  // width x height indices, rows top to bottom
  std::uint32_t width = 0;
  std::uint32_t height = 0;  // absolute value of the stored height

  bool operator==(const Bmp&) const = default;
};

// Bottom-up (positive height) and top-down (negative height) files alike.
Result<Bmp> parse(std::span<const std::uint8_t> bytes);

}  // namespace formats::bmp
