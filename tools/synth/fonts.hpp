#pragma once
// The installation's sprite fonts, drawn from the Liberation typefaces
// through FreeType: one sprite per byte code (Latin-1, with the Western
// code page's characters at 0x80..0x9F and the rating stars at 0x8D and
// 0x8E), each glyph as wide as its advance less the one pixel the text
// walk adds, its top at its y offset below the line's top.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "formats/spr.hpp"

namespace synth::fonts {

enum class Face : std::uint8_t { Sans, SansBold, Serif, SerifBold };

struct Style {
  Face face = Face::Sans;
  unsigned pixels = 11;  // the face's size in pixels per em
  // Pixel values of the ink: one for a sharp font, several from light to
  // dark for a smoothed one (a coverage step per value).
  std::vector<std::uint8_t> inks = {1};
};

// The font of the style: 256 sprites, or what failed (a missing typeface
// names the package and TOLVANE_FONTS_DIR).
std::expected<std::vector<formats::spr::Sprite>, std::string> render(const Style& style);

// Text drawn into an 8-bit picture (for slides and panels): the pixels of
// `ink` over those already there, the text's top left at (x, y).
std::expected<void, std::string> draw(std::vector<std::uint8_t>& pixels, unsigned width, unsigned height,
                                      const Style& style, int x, int y, const std::string& latin1);
// The width in pixels of a text in the style's font, as the text walk
// measures it (glyph widths + 1, a space 4).
std::expected<int, std::string> width(const Style& style, const std::string& latin1);

}  // namespace synth::fonts
