#pragma once
// The 32-bit picture every screen draws on: fills, outlines, palette-indexed
// sprites and tiles, sprite-font text, all clipped to a clip rectangle.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/spr.hpp"
#include "game/gfx/tip_areas.hpp"

namespace game::gfx {

struct Art;

// 256 colours 0x00RRGGBB, indexed by an 8-bit pixel value.
using Colours = std::array<std::uint32_t, 256>;
// Glyph sprites indexed by character code.
using Font = std::span<const formats::spr::Sprite>;

struct Rect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;

  bool operator==(const Rect&) const = default;
};

struct Clip {
  std::int32_t x0 = 0;
  std::int32_t y0 = 0;
  std::int32_t x1 = 0;  // exclusive
  std::int32_t y1 = 0;  // exclusive

  bool operator==(const Clip&) const = default;
};

// Layout units to 640 frame pixels and back: floor(4v/5), floor(5v/4).
std::int64_t scale_down(std::int64_t v);
std::int64_t scale_up(std::int64_t v);

struct Frame {
  std::vector<std::uint32_t> pixels;  // width * height, row-major
  // Frames made by ui(): 1 per pixel written, 1 per row that received drawing.
  std::optional<std::vector<std::uint8_t>> coverage;
  std::optional<std::vector<std::uint8_t>> drawn_rows;
  Clip clip;
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Positions are layout units (800 x 600) drawn at four fifths.
  bool scaled640 = false;
  // Where the drawing registers its tooltip areas; none: they are dropped.
  TipAreas* tips = nullptr;

  Frame() = default;
  // All pixels 0, clip the whole frame; negative sizes count as 0.
  Frame(std::int32_t width, std::int32_t height);
  // With coverage and drawn rows.
  static Frame ui(std::int32_t width, std::int32_t height);

  void clear();
  // Clip rectangles limited to the frame: in the frame's own pixels, and in
  // layout units (drawn at four fifths in 640 mode, like every position).
  Clip px_clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
  Clip layout_clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const;
  void clip_px(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) { clip = px_clip(x0, y0, x1, y1); }
  void set_clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    clip = layout_clip(x0, y0, x1, y1);
  }
  // The clip back to the whole frame.
  void clip_all() { clip = {0, 0, width, height}; }
  std::array<std::int32_t, 2> map(std::int32_t x, std::int32_t y) const;
  static std::array<std::int32_t, 2> unmap(std::int32_t x, std::int32_t y);

  void fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour);
  void rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour);
  void sprite(const Colours& table, const formats::spr::Sprite& s, std::int32_t x, std::int32_t y);
  void tile(const Colours& table, std::span<const std::uint8_t> pixels, std::int32_t side, std::int32_t x,
            std::int32_t y);
  void tile_keyed(const Colours& table, std::span<const std::uint8_t> pixels, std::int32_t side, std::int32_t x,
                  std::int32_t y);
  // Composites a UI-layer frame, enlarged `scale` times and centred; only
  // covered pixels of drawn rows are copied.
  void blit_scaled(const Frame& source, std::int32_t scale);

  // Sprite-font text (text.cpp). Positions of text_run and sp_text are
  // layout units in 640 mode; the others ignore the flag.
  void glyph(std::uint32_t colour, const formats::spr::Sprite& g, std::int32_t x, std::int32_t y);
  std::int32_t text_run(const Art& art, std::int32_t x, std::int32_t y, std::string_view text);
  // The same in the given ink instead of the art's.
  std::int32_t text_run(const Art& art, std::int32_t x, std::int32_t y, std::string_view text, std::uint32_t ink);
  std::int32_t text(const Art& art, std::int32_t x, std::int32_t y, std::string_view text);
  std::int32_t ctext(Font font, std::uint32_t colour, std::int32_t x, std::int32_t y, std::string_view text);
  std::int32_t sp_text(Font font, std::int32_t spacing, const Colours& table, std::int32_t x, std::int32_t y,
                       std::string_view text, std::int32_t extra);
  static std::int32_t text_width(const Art& art, std::string_view text);
  static std::int32_t ctext_width(Font font, std::string_view text);
  static std::int32_t ctext_width_sp(Font font, std::int32_t spacing, std::string_view text);

  // The clip rectangle limited to the frame (callers may set `clip` directly).
  Clip bounded_clip() const;
  // Writes one palette-indexed image through `table`; index 0 transparent
  // when `keyed`. Marks rows as `mark_all` says: every clipped row, or only
  // rows with a written pixel.
  void indexed(const Colours& table, std::span<const std::uint8_t> pixels, std::int64_t w, std::int64_t h,
               std::int64_t x, std::int64_t y, bool keyed, bool mark_all);
  // Every non-zero pixel of the image in one colour.
  void mono(std::uint32_t colour, std::span<const std::uint8_t> pixels, std::int64_t w, std::int64_t h,
            std::int64_t x, std::int64_t y);
  // An opaque picture through a table, clipped, no coverage or drawn rows.
  void picture(const Colours& table, std::span<const std::uint8_t> pixels, std::int64_t w, std::int64_t h,
               std::int64_t x, std::int64_t y);
};

// Sets the frame's 640 flag for a scope and puts the old value back.
class Scaled640 {
 public:
  Scaled640(Frame& f, bool on) : f_(f), old_(f.scaled640) { f.scaled640 = on; }
  ~Scaled640() { f_.scaled640 = old_; }
  Scaled640(const Scaled640&) = delete;
  Scaled640& operator=(const Scaled640&) = delete;

 private:
  Frame& f_;
  bool old_;
};

// Wraps a wide intermediate to 32 bits (two's complement).
constexpr std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace game::gfx
