#pragma once
// Placing the characters of a row of list text: column stops, tabs, spaces
// and glyph widths of the art's current font.
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::gfx {
struct Art;
}

namespace game::windows::tagged {

// One character of a laid-out row: its code, x offset and width.
struct Placed {
  std::uint32_t code = 0;
  std::int32_t x = 0;
  std::int32_t width = 0;
  bool operator==(const Placed&) const = default;
};

// Code 1 moves to the next 16-pixel column, a tab to the next tab stop,
// a space is 4 pixels, any other character its glyph's width.
std::vector<Placed> layout(const gfx::Art& art, std::string_view text);
// The end of the last laid-out character, 0 for an empty text.
std::int32_t text_width(const gfx::Art& art, std::string_view text);

}  // namespace game::windows::tagged
