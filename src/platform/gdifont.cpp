#include "platform/gdifont.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "base/files.hpp"
#include "base/text.hpp"

namespace platform::gdifont {

namespace {

// A byte's hinted monochrome glyph as the font's measures and masks read it,
// loaded once: its advance as measured (loaded without its picture), and,
// when it loads with its picture, that picture's place and ink.
struct Glyph {
  bool measured = false;
  std::int32_t measured_advance = 0;
  bool drawn = false;
  std::int32_t advance = 0, left = 0, top = 0, rows = 0, width = 0;
  std::vector<std::uint8_t> ink;  // rows x width, 1 where the glyph inks
};

}  // namespace

struct GdiFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::vector<std::uint8_t> file;  // the bytes the face is read from
  std::mutex lock;  // for the glyphs, and the face they are loaded from
  std::array<std::optional<Glyph>, 256> glyphs;
};

void GdiFont::FaceDeleter::operator()(Face* f) const {
  if (f->face) FT_Done_Face(f->face);
  if (f->library) FT_Done_FreeType(f->library);
  delete f;
}

namespace {

constexpr std::string_view SYSTEM_DIR = "/usr/share/fonts/truetype/liberation";

// Characters of the bytes 0x80..0x9F in the Western ANSI code page; the
// unassigned ones keep their own code.
constexpr char32_t ANSI_80_9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ansi_char(unsigned char b) { return b >= 0x80 && b < 0xA0 ? ANSI_80_9F[b - 0x80] : b; }

std::int32_t scale_round(std::int64_t v, std::int64_t ppem, std::int64_t units) {
  const std::int64_t n = v * ppem;
  return static_cast<std::int32_t>(n >= 0 ? (2 * n + units) / (2 * units) : -((-2 * n + units) / (2 * units)));
}

// Loads the hinted monochrome glyph of one byte; false when it has none.
bool load(FT_Face face, unsigned char b, bool render) {
  const FT_UInt index = FT_Get_Char_Index(face, ansi_char(b));
  const FT_Int32 flags = FT_LOAD_TARGET_MONO | (render ? FT_LOAD_RENDER : 0);
  return FT_Load_Glyph(face, index, flags) == 0;
}

// The average character width in font units by the older OS/2 rule (lower
// case letters and the space, weighted by their frequency), which is what
// the substituted faces record; newer fonts average over all glyphs.
std::int64_t average_width_units(FT_Face face, std::int64_t recorded) {
  constexpr int WEIGHTS[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6,  35, 20,
                               56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3,  18, 2};
  std::int64_t sum = 0;
  auto add = [&](char32_t c, int weight) {
    FT_Fixed adv = 0;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &adv) != 0) return false;
    sum += std::int64_t{adv} * weight;
    return true;
  };
  for (int i = 0; i < 26; ++i) {
    if (!add(U'a' + static_cast<char32_t>(i), WEIGHTS[i])) return recorded;
  }
  if (!add(U' ', 166)) return recorded;
  return sum / 1000;
}

std::int32_t advance(FT_Face face) {
  return static_cast<std::int32_t>((face->glyph->advance.x + 32) >> 6);
}

}  // namespace

namespace {

const Glyph& glyph_of(GdiFont::Face& f, unsigned char b) {
  std::optional<Glyph>& slot = f.glyphs[b];
  if (slot) return *slot;
  Glyph g;
  // One hinted load serves the measure and the picture: rendering the slot
  // is what a load with FT_LOAD_RENDER does after the same load.
  const bool loaded = load(f.face, b, false);
  if (loaded) {
    g.measured = true;
    g.measured_advance = advance(f.face);
  }
  if (loaded ? FT_Render_Glyph(f.face->glyph, FT_RENDER_MODE_MONO) == 0 : load(f.face, b, true)) {
    const FT_GlyphSlot s = f.face->glyph;
    const FT_Bitmap& bm = s->bitmap;
    g.drawn = true;
    g.advance = advance(f.face);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.rows = static_cast<std::int32_t>(bm.rows);
    g.width = static_cast<std::int32_t>(bm.width);
    g.ink.resize(static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.width));
    for (std::int32_t y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
      for (std::int32_t x = 0; x < g.width; ++x)
        g.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)] =
            bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
    }
  }
  slot = std::move(g);
  return *slot;
}

}  // namespace

std::string bytes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    char32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    bool ok = len != 0 && i + len <= s.size();
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms and surrogates are not characters either.
    constexpr char32_t MIN[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= MIN[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(ok && cp < 256 ? static_cast<char>(cp) : '?');
    i += ok ? len : 1;
  }
  return out;
}

std::expected<std::string, std::string> font_file(std::string_view face, std::int32_t weight,
                                                  std::initializer_list<std::string_view> system_dirs) {
  (void)face;  // every face maps to the sans family, as GDI substitutes unknown names
  const std::string file = weight >= 600 ? "LiberationSans-Bold.ttf" : "LiberationSans-Regular.ttf";
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("TOLVANE_FONTS_DIR"); env && *env) dirs.emplace_back(env);
  for (std::string_view d : system_dirs) dirs.emplace_back(d);
  std::string looked;
  for (const std::string& d : dirs) {
    const std::filesystem::path p = std::filesystem::path(d) / file;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
    looked += looked.empty() ? d : base::cat(", ", d);
  }
  return std::unexpected(base::cat("font file ", file, " not found (looked in ",
                                   looked.empty() ? std::string("no folder") : looked,
                                   "); install fonts-liberation or set TOLVANE_FONTS_DIR"));
}

std::optional<GdiFont> GdiFont::create_weight(std::string_view name, std::int32_t size,
                                              std::int32_t weight) {
  const auto path = font_file(name, weight, {SYSTEM_DIR});
  if (!path) {
    std::cerr << path.error() << "\n";
    return std::nullopt;
  }
  // Read here, a pipe or a device refused and the size bounded, rather than
  // opened by the rasteriser.
  auto file = base::read_regular_bytes(*path, MAX_FONT_FILE);
  if (!file) {
    std::cerr << "cannot open font file " << *path << ": " << file.error() << "\n";
    return std::nullopt;
  }
  auto font = from_bytes(*file, *path, size);
  if (!font) {
    std::cerr << font.error() << "\n";
    return std::nullopt;
  }
  return std::move(*font);
}

std::expected<GdiFont, std::string> GdiFont::from_bytes(std::span<const std::uint8_t> file, std::string_view shown,
                                                        std::int32_t size) {
  const std::string path(shown);
  std::unique_ptr<Face, FaceDeleter> f(new Face);
  f->file.assign(file.begin(), file.end());
  if (FT_Init_FreeType(&f->library) != 0) {
    return std::unexpected(std::string("cannot start the font rasteriser"));
  }
  if (FT_New_Memory_Face(f->library, f->file.data(), static_cast<FT_Long>(f->file.size()), 0, &f->face) != 0) {
    return std::unexpected(base::cat("cannot open font file ", path));
  }
  FT_Face face = f->face;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  const std::int64_t units = face->units_per_EM;
  if (!os2 || !hhea || units <= 0) {
    return std::unexpected(base::cat("font file ", path, " lacks its metric tables"));
  }
  const std::int64_t win_ascent = os2->usWinAscent, win_descent = os2->usWinDescent;

  // Negative heights ask for the character height, positive ones for the
  // cell height; 0 is the default of 12 points.
  std::int32_t h = -(size * 96 / 720);
  if (h == 0) h = -16;
  std::int64_t ppem = -std::int64_t{h};
  if (h > 0 && win_ascent + win_descent > 0) {
    ppem = std::max<std::int64_t>(1, (2 * h * units + win_ascent + win_descent) / (2 * (win_ascent + win_descent)));
  }
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
    return std::unexpected(base::cat("font file ", path, " cannot be sized to ", ppem, " pixels"));
  }

  GdiFont font;
  font.ascent = scale_round(win_ascent, ppem, units);
  font.height = font.ascent + scale_round(win_descent, ppem, units);
  font.average_width = scale_round(average_width_units(face, os2->xAvgCharWidth), ppem, units);
  const std::int64_t gap = std::int64_t{hhea->Line_Gap} -
                           ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
  font.external_leading = std::max(0, scale_round(gap, ppem, units));
  font.face = std::move(f);
  return font;
}

std::optional<GdiFont> GdiFont::create(std::string_view name, std::int32_t size) {
  return create_weight(name, size, 0);
}

std::int32_t GdiFont::width(std::string_view text) const {
  std::lock_guard guard(face->lock);
  std::int32_t w = 0;
  for (char c : bytes(text)) {
    const Glyph& g = glyph_of(*face, static_cast<unsigned char>(c));
    if (g.measured) w += g.measured_advance;
  }
  return w;
}

Rendered GdiFont::render(std::string_view text) const {
  const std::string single = bytes(text);
  Rendered r;
  r.width = std::max(width(text), 1) + 2;
  r.height = std::max(height, 1);
  std::lock_guard guard(face->lock);
  // A glyph that reaches below the cell (a descender of a small size) makes
  // the mask taller, so that it is drawn whole.
  for (char c : single) {
    const Glyph& g = glyph_of(*face, static_cast<unsigned char>(c));
    if (!g.drawn) continue;
    const std::int32_t bottom = ascent - g.top + g.rows;
    r.height = std::max(r.height, std::min(bottom, 4 * std::max(height, 1)));
  }
  r.mask.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height), 0);
  std::int32_t pen = 0;
  for (char c : single) {
    const Glyph& g = glyph_of(*face, static_cast<unsigned char>(c));
    if (!g.drawn) continue;
    const std::int32_t left = pen + g.left, top = ascent - g.top;
    for (std::int32_t y = 0; y < g.rows; ++y) {
      const std::int32_t my = top + y;
      if (my < 0 || my >= r.height) continue;
      for (std::int32_t x = 0; x < g.width; ++x) {
        const std::int32_t mx = left + x;
        if (mx < 0 || mx >= r.width) continue;
        if (g.ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(g.width) + static_cast<std::size_t>(x)])
          r.mask[static_cast<std::size_t>(my) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(mx)] = 1;
      }
    }
    pen += g.advance;
  }
  return r;
}

}  // namespace platform::gdifont
