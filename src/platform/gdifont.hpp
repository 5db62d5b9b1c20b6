#pragma once
// System-font text for the menu: measured and rendered into a one-byte ink
// mask that the caller colours itself. Fonts come from the Liberation
// family, metric-compatible with the faces asked for ("Arial" is Liberation
// Sans), rasterised without antialiasing.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::gdifont {

// A rendered text: width x height mask bytes, row-major, 1 where ink is.
struct Rendered {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> mask;
};

// The single-byte form of a UTF-8 text: each character its code below 256,
// otherwise '?'. Bytes that are not valid UTF-8 count as '?' too.
std::string bytes(std::string_view utf8);

// The font file for a face and weight: first in the folder named by
// TOLVANE_FONTS_DIR, then in the given system folders. The error names the
// file and where it was looked for.
std::expected<std::string, std::string> font_file(std::string_view face, std::int32_t weight,
                                                  std::initializer_list<std::string_view> system_dirs);

// The most bytes a font file is read to.
inline constexpr std::size_t MAX_FONT_FILE = std::size_t{64} << 20;

struct GdiFont {
  struct Face;  // the rasteriser and its sized face, owned
  struct FaceDeleter {
    void operator()(Face* face) const;
  };

  std::unique_ptr<Face, FaceDeleter> face;
  std::int32_t height = 0;
  std::int32_t ascent = 0;
  std::int32_t average_width = 0;
  std::int32_t external_leading = 0;

  // A font of `size` tenths of a point at 96 DPI (100 gives a character
  // height of 13 pixels) and GDI weight (0 regular, 700 bold); absent when
  // no font file can be opened (the reason goes to stderr).
  static std::optional<GdiFont> create_weight(std::string_view name, std::int32_t size,
                                              std::int32_t weight);
  static std::optional<GdiFont> create(std::string_view name, std::int32_t size);
  // The same from a font file's bytes (a copy is kept), or why not; `shown`
  // names them in the reason.
  static std::expected<GdiFont, std::string> from_bytes(std::span<const std::uint8_t> file, std::string_view shown,
                                                        std::int32_t size);

  // The width in pixels of the text's single-byte form.
  std::int32_t width(std::string_view text) const;

  // The ink mask: width max(extent, 1) + 2, height max(height, 1), or more
  // where a glyph reaches below the cell (up to four times the height).
  Rendered render(std::string_view text) const;
};

}  // namespace platform::gdifont
