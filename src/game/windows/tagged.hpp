#pragma once
// Placing the characters of a row of list text: column stops, tabs, spaces
// and glyph widths of the art's current font.
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "formats/spr.hpp"

namespace game::gfx {
struct Art;
}

namespace game::windows::tagged {

// The view buttons of "Graphics/TagButtons.spr" and the scroll arrows of
// "Graphics/Arrows.spr", read once for the process; empty before `init` or
// when a file is missing or broken.
void init(const formats::GameDir& dir);
std::span<const formats::spr::Sprite> buttons();
std::span<const formats::spr::Sprite> arrows();
// The arrow width (sprite 0) and height (sprite 1) of a sheet, 12 and 12
// when missing.
std::pair<std::int32_t, std::int32_t> bar_size(std::span<const formats::spr::Sprite> arrows);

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
