#pragma once
// Wrapping of sprite-font text. The drawing and measuring operations are
// members of Frame (frame.hpp).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/gfx/frame.hpp"

namespace game::gfx {

// One wrapped line and the pixels added at each space, tab and column stop
// when it is drawn justified.
struct Wrapped {
  std::string text;
  std::int32_t extra = 0;

  bool operator==(const Wrapped&) const = default;
};

// Wraps to `width` pixels measured with spacing 1; never empty.
std::vector<Wrapped> flow_sp(Font font, std::string_view text, std::int32_t width);
// flow_sp in the art set's current font, line texts only.
std::vector<std::string> flow_lines(const Art& art, std::string_view text, std::int32_t width);

// Code points of UTF-8 text with the byte range each came from; a code point
// of 256 or more becomes '?', an invalid byte U+FFFD and so '?' too.
struct Char {
  std::uint32_t code = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};
std::vector<Char> decode(std::string_view text);

}  // namespace game::gfx
