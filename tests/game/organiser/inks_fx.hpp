#pragma once
// Plain inks for the organiser's painters under test: a grey ramp of
// colours, each distinct and none black, and a font whose glyphs are solid
// blocks, so a test reads what was drawn, where and in which ink.
#include <cstdint>
#include <vector>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"

namespace inks_fx {

// Colour i is 0x010101 * i + 0x100.
inline game::gfx::Colours ramp() {
  game::gfx::Colours c{};
  for (std::uint32_t i = 0; i < 256; ++i) c[i] = 0x010101u * i + 0x100;
  return c;
}

// Every glyph of the art's text font a 2 by 2 block of ink 1.
inline void block_font(game::gfx::Art& art) { art.text_font.assign(256, {std::vector<std::uint8_t>(4, 1), 2, 2, 0, 0, 0, 0}); }

}  // namespace inks_fx
