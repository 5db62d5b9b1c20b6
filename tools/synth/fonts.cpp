/*
 * Rasterises a typeface with FreeType into 256 palette sprites and lays text out with them. All
 * requests pass through render(), which looks the style up in a process-wide cache under a mutex
 * and calls make() on a miss. width() and draw() both fetch the font there and step through the
 * bytes by the same pen rule, so a measured text matches a drawn one. Failures travel up as
 * strings.
 */
#include "synth/fonts.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <tuple>

namespace synth::fonts {

namespace {

// Characters of the bytes 0x80..0x9F in the Western code page; 0 where it
// has none.
constexpr char32_t CP_80_9F[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                   0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
// 0x8D has no character in the table above, but 0x8E has 0x017D. make() stores the stars after its
// glyph loops, so the star replaces that letter.
constexpr unsigned HALF_STAR = 0x8D, STAR = 0x8E;

const char* file_of(Face f) {
  switch (f) {
    case Face::Sans: return "LiberationSans-Regular.ttf";
    case Face::SansBold: return "LiberationSans-Bold.ttf";
    case Face::Serif: return "LiberationSerif-Regular.ttf";
    case Face::SerifBold: return "LiberationSerif-Bold.ttf";
  }
  return "";
}

// The first directory holding the file wins, so the environment's directory overrides the system
// ones. The error_code overload turns an unreadable or absent directory into a miss instead of an
// exception.
std::expected<std::string, std::string> font_path(Face f) {
  std::vector<std::filesystem::path> dirs;
  if (const char* env = std::getenv("TOLVANE_FONTS_DIR"); env && *env) dirs.emplace_back(env);
  dirs.emplace_back("/usr/share/fonts/truetype/liberation");
  dirs.emplace_back("/usr/share/fonts/truetype/liberation2");
  for (const auto& d : dirs) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(d / file_of(f), ec)) return (d / file_of(f)).string();
  }
  return std::unexpected(std::string("font file ") + file_of(f) +
                         " not found; install fonts-liberation or set TOLVANE_FONTS_DIR");
}

// Owns the FreeType handles for one make() call. The face goes first because closing the library
// also destroys its faces; the null checks let an early return release just what was opened.
struct Library {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Library() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

// A filled five-pointed star in a side x side box; `half` keeps its left half.
formats::spr::Sprite star(unsigned side, std::uint8_t ink, int y_offset, bool half) {
  formats::spr::Sprite s;
  s.width = static_cast<std::uint16_t>(side);
  s.height = static_cast<std::uint16_t>(side);
  s.y_offset = static_cast<std::int16_t>(y_offset);
  s.pixels.assign(std::size_t{side} * side, 0);
  const double c = (side - 1) / 2.0, r_out = side / 2.0, r_in = r_out * 0.42;
  double px[10], py[10];
  for (int k = 0; k < 10; ++k) {
    // The first point is straight up, since y grows downwards; the ten corners follow 36 degrees
    // apart, alternating outer and inner radius.
    const double a = -3.14159265358979 / 2 + k * 3.14159265358979 / 5;
    const double r = k % 2 ? r_in : r_out;
    px[k] = c + r * std::cos(a);
    py[k] = c + 0.5 + r * std::sin(a);
  }
  for (unsigned y = 0; y < side; ++y)
    for (unsigned x = 0; x < side; ++x) {
      // Only the pixels are dropped: the sprite keeps its full width, so a half star advances the
      // pen as far as a whole one. With side 11, c is 5 and columns 0 to 5 stay.
      if (half && x > c) continue;
      const double X = x + 0.5, Y = y + 0.5;
      bool in = false;
      // Even-odd test: each edge crossed to the right of the sample flips `in`. An edge with equal
      // end heights fails the first comparison, so the division never meets a zero.
      for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > Y) != (py[j] > Y) && X < (px[j] - px[i]) * (Y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
      if (in) s.pixels[y * side + x] = ink;
    }
  return s;
}

using Cache = std::map<std::tuple<Face, unsigned, std::vector<std::uint8_t>>, std::vector<formats::spr::Sprite>>;

// Works in two passes, because a sprite's y offset needs the ascent of the tallest glyph, known
// only once all are loaded.
std::expected<std::vector<formats::spr::Sprite>, std::string> make(const Style& style) {
  // The ink choice below uses size() - 1 and the stars use back(), so both rely on at least one
  // ink.
  if (style.inks.empty()) return std::unexpected(std::string("a font needs an ink"));
  auto path = font_path(style.face);
  if (!path) return std::unexpected(path.error());
  Library l;
  if (FT_Init_FreeType(&l.lib) != 0) return std::unexpected(std::string("cannot start FreeType"));
  if (FT_New_Face(l.lib, path->c_str(), 0, &l.face) != 0) return std::unexpected("cannot open " + *path);
  if (FT_Set_Pixel_Sizes(l.face, 0, style.pixels) != 0) return std::unexpected("cannot size " + *path);
  // One ink asks FreeType for a 1-bit rendering, several for grey coverage that is later split
  // among them.
  const bool sharp = style.inks.size() == 1;
  const FT_Int32 flags = FT_LOAD_RENDER | (sharp ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);

  struct Glyph {
    int left = 0, top = 0, advance = 0;
    unsigned w = 0, h = 0;
    std::vector<std::uint8_t> cover;  // 0..255
  };
  std::vector<Glyph> glyphs(256);
  int ascent = 0;
  for (unsigned c = 32; c < 256; ++c) {
    const char32_t cp = c >= 0x80 && c < 0xA0 ? CP_80_9F[c - 0x80] : c;
    // Skipped codes keep an empty Glyph and end up as a sprite of width 0, which the text walk
    // passes over without moving the pen.
    if (cp == 0 || c == 0x7F || c == 0xA0 || c == 0xAD) continue;
    const FT_UInt index = FT_Get_Char_Index(l.face, cp);
    // Index 0 is the typeface's missing-character glyph; skipping it leaves the code blank instead
    // of drawing a box.
    if (index == 0 || FT_Load_Glyph(l.face, index, flags) != 0) continue;
    // The slot is reused by the next FT_Load_Glyph, so everything needed is copied out here.
    const FT_GlyphSlot g = l.face->glyph;
    Glyph& out = glyphs[c];
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    // The advance is in 64ths of a pixel; adding 32 rounds to the nearest: 416 (6.5 pixels) gives
    // 448 >> 6 = 7.
    out.advance = static_cast<int>((g->advance.x + 32) >> 6);
    out.w = g->bitmap.width;
    out.h = g->bitmap.rows;
    out.cover.assign(std::size_t{out.w} * out.h, 0);
    for (unsigned y = 0; y < out.h; ++y)
      for (unsigned x = 0; x < out.w; ++x) {
        // Rows are pitch bytes apart, which may exceed the glyph's width. A 1-bit row holds eight
        // pixels a byte, leftmost in the highest bit: x = 10 reads bit 5 of row[1].
        const std::uint8_t* row = g->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * g->bitmap.pitch;
        const bool mono = g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        out.cover[y * out.w + x] = mono ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : row[x];
      }
    if (out.h > 0) ascent = std::max(ascent, out.top);
  }
  std::vector<formats::spr::Sprite> font(256);
  for (unsigned c = 33; c < 256; ++c) {
    const Glyph& g = glyphs[c];
    if (g.advance == 0 && g.w == 0) continue;
    formats::spr::Sprite& s = font[c];
    const int shift = std::max(0, -g.left);  // a glyph reaching left of its pen starts at the pen
    const int right = g.left + shift + static_cast<int>(g.w);
    // The text walk adds one pixel, hence advance - 1; `right` widens the sprite where ink reaches
    // further, and the 1 keeps width 0 free to mean no glyph. Advance 7, left 1 and w 5 give 6;
    // advance 6, left -1 and w 8 give shift 1 and width 8.
    s.width = static_cast<std::uint16_t>(std::max({1, g.advance - 1, right}));
    s.height = static_cast<std::uint16_t>(g.h);
    s.y_offset = static_cast<std::int16_t>(ascent - g.top);
    s.pixels.assign(std::size_t{s.width} * s.height, 0);
    for (unsigned y = 0; y < g.h; ++y)
      for (unsigned x = 0; x < g.w; ++x) {
        const unsigned v = g.cover[y * g.w + x];
        if (v < 48) continue;
        // Coverage below 48 is dropped and the remaining 208 levels are shared evenly among the
        // inks. With three inks, 150 gives 102 * 3 / 208 = 1 and 255 gives 2.
        const std::size_t k = std::min<std::size_t>(style.inks.size() - 1, (v - 48) * style.inks.size() / 208);
        const int to = g.left + shift + static_cast<int>(x);
        s.pixels[y * s.width + static_cast<unsigned>(to)] = style.inks[k];
      }
  }
  // The rating marks: a star as tall as a capital letter, and its half.
  const unsigned side = static_cast<unsigned>(std::max(5, ascent));
  font[STAR] = star(side, style.inks.back(), 0, false);
  font[HALF_STAR] = star(side, style.inks.back(), 0, true);
  return font;
}

}  // namespace

std::expected<std::vector<formats::spr::Sprite>, std::string> render(const Style& style) {
  static std::mutex m;
  static Cache cache;
  // Held while make() runs too, so threads asking for the same new style render it once. Callers
  // get their own copy of the sprites.
  std::lock_guard lock(m);
  const auto key = std::tuple(style.face, style.pixels, style.inks);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto f = make(style);
  // Only successes are cached; after a failure the next call tries again.
  if (f) cache.emplace(key, *f);
  return f;
}

std::expected<int, std::string> width(const Style& style, const std::string& latin1) {
  auto f = render(style);
  if (!f) return std::unexpected(f.error());
  int pen = 0;
  // The unsigned char makes codes from 0x80 index 128 to 255. The gap after the last glyph counts:
  // two glyphs 5 wide around a space measure 6 + 4 + 6 = 16.
  for (unsigned char c : latin1) pen += c == ' ' ? 4 : (*f)[c].width == 0 ? 0 : (*f)[c].width + 1;
  return pen;
}

// Clips pixel by pixel, so text may start or end outside the picture; `pixels` must hold width *
// height bytes.
std::expected<void, std::string> draw(std::vector<std::uint8_t>& pixels, unsigned width, unsigned height,
                                      const Style& style, int x, int y, const std::string& latin1) {
  auto f = render(style);
  if (!f) return std::unexpected(f.error());
  int pen = x;
  for (unsigned char c : latin1) {
    if (c == ' ') {
      pen += 4;
      continue;
    }
    const auto& g = (*f)[c];
    if (g.width == 0) continue;
    for (int i = 0; i < g.height; ++i)
      for (int j = 0; j < g.width; ++j) {
        const std::uint8_t v = g.pixels[static_cast<std::size_t>(i * g.width + j)];
        const int px = pen + j, py = y + g.y_offset + i;
        // Value 0 is transparent. The signs are tested before the casts below, which would turn a
        // negative position into a huge index.
        if (v && px >= 0 && py >= 0 && px < int(width) && py < int(height))
          pixels[static_cast<std::size_t>(py) * width + static_cast<std::size_t>(px)] = v;
      }
    pen += g.width + 1;
  }
  return {};
}

}  // namespace synth::fonts
