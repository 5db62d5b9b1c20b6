/*
 * Converts a fixed-width stored name to UTF-8 text, cutting it at the first zero byte.
 */
#include "formats/save/objects/gang.hpp"

#include <algorithm>

#include "formats/utf8.hpp"

namespace formats::save::objects::person {

std::string name_text(const Name14& n) {
  auto end = std::find(n.begin(), n.end(), std::uint8_t{0});
  // A name that fills all 14 bytes has no zero; end is then n.end() and the full width is
  // converted.
  return utf8::from_latin1(std::span<const std::uint8_t>(n.data(), static_cast<std::size_t>(end - n.begin())));
}

}  // namespace formats::save::objects::person
