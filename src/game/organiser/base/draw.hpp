#pragma once
// The organiser's painting helpers: plain text buttons and rows that draw
// and register themselves, and the frame's button read-out.
#include <cstdint>
#include <string>

#include "game/organiser/base/buttons.hpp"

namespace game::gfx {
struct Art;
}

namespace game::organiser {

// Colours of the plain buttons and rows.
inline constexpr std::uint32_t FILL_LIT = 0xE8D8A8;
inline constexpr std::uint32_t FILL = 0x988058;
inline constexpr std::uint32_t BORDER = 0x604020;
// The window frame style of the organiser's boxes: a close area at the
// title's left end, the rest of the title bar moves the box.
inline constexpr std::int32_t BOX_FRAME_STYLE = 2;
// The organiser art's colour table entry of row texts.
inline constexpr std::size_t ROW_INK = 87;

// The variant's name and payload, e.g. "Nav(1)" or "Pg(OptPanel(Save))".
std::string debug_form(const Btn& b);

// The current font's line height (its lowest glyph bottom); 12 without a font.
std::int32_t font_height(const gfx::Art& art);

}  // namespace game::organiser
