#pragma once
// Text palettes in the JASC-PAL form.
#include <cstdint>
#include <span>
#include <vector>

#include "formats/error.hpp"

namespace formats::pal {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  bool operator==(const Rgb&) const = default;
};

struct Palette {
  std::vector<Rgb> colours;  // file order; as many as the file's count says

  // "JASC-PAL", a version token, the count, then three numbers per entry;
  // tokens are split at ASCII white space and anything after the entries is ignored.
  static Result<Palette> parse_jasc(std::span<const std::uint8_t> bytes);

  bool operator==(const Palette&) const = default;
};

}  // namespace formats::pal
