/*
 * Draws in software into a 32-bit pixel buffer. fill, sprite and the tile calls first scale their
 * position in 640 mode, then clip against bounded_clip, write pixels and, where the frame has
 * them, set the coverage and drawn row marks. Sprites, tiles, one-colour glyphs and pictures share
 * draw_image, which picks one image_row variant for the whole image. blit_scaled later reads the
 * marks of a source frame to leave the destination visible where nothing was drawn, so clear
 * resets the marks together with the pixels.
 */
#include "game/gfx/frame.hpp"

#include <algorithm>
#include <cstring>

namespace game::gfx {

namespace {

// C++ division rounds towards zero; this rounds down, so positions left of or above the origin
// scale evenly with the others. For -7 / 5 the quotient is -1 with a remainder and differing
// signs, which gives -2.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

// Rounding down loses detail, so the pair is not an exact inverse: 7 goes down to 5, and 5 comes
// back up as 6.
std::int64_t scale_down(std::int64_t v) { return floor_div(4 * v, 5); }
std::int64_t scale_up(std::int64_t v) { return floor_div(5 * v, 4); }

Frame::Frame(std::int32_t w, std::int32_t h)
    : width(std::max(w, 0)), height(std::max(h, 0)) {
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  clip = {0, 0, width, height};
}

Frame Frame::ui(std::int32_t w, std::int32_t h) {
  Frame f(w, h);
  // At least one element is kept even for a frame without area, while pixels may be empty.
  f.coverage.emplace(static_cast<std::size_t>(std::max(f.width, 1)) * static_cast<std::size_t>(std::max(f.height, 1)),
                     0);
  f.drawn_rows.emplace(static_cast<std::size_t>(std::max(f.height, 1)), 0);
  return f;
}

void Frame::clear() {
  std::fill(pixels.begin(), pixels.end(), 0u);
  if (coverage) std::fill(coverage->begin(), coverage->end(), 0);
  if (drawn_rows) std::fill(drawn_rows->begin(), drawn_rows->end(), 0);
  clip = {0, 0, width, height};
}

// Limits only the near edges at 0 and the far edges at the frame size. A rectangle wholly outside
// can therefore come out with x1 below x0; the drawing code treats that as empty.
Clip Frame::px_clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
  return {clamp32(std::max<std::int64_t>(x0, 0)), clamp32(std::max<std::int64_t>(y0, 0)),
          clamp32(std::min<std::int64_t>(x1, width)), clamp32(std::min<std::int64_t>(y1, height))};
}

Clip Frame::layout_clip(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) const {
  if (!scaled640) return px_clip(x0, y0, x1, y1);
  return px_clip(scale_down(x0), scale_down(y0), scale_down(x1), scale_down(y1));
}

std::array<std::int32_t, 2> Frame::map(std::int32_t x, std::int32_t y) const {
  if (!scaled640) return {x, y};
  return {static_cast<std::int32_t>(scale_down(x)), static_cast<std::int32_t>(scale_down(y))};
}

// Always scales, whatever the 640 flag says. Five quarters of a large coordinate can exceed 32
// bits, hence the wrap.
std::array<std::int32_t, 2> Frame::unmap(std::int32_t x, std::int32_t y) {
  return {wrap32(scale_up(x)), wrap32(scale_up(y))};
}

// Drawing code turns these edges straight into buffer offsets, so both ends are forced into the
// frame here, even when `clip` was set by hand.
Clip Frame::bounded_clip() const {
  return {std::clamp(clip.x0, 0, width), std::clamp(clip.y0, 0, height), std::clamp(clip.x1, 0, width),
          std::clamp(clip.y1, 0, height)};
}

void Frame::fill(std::int32_t x32, std::int32_t y32, std::int32_t w32, std::int32_t h32, std::uint32_t colour) {
  std::int64_t x = x32, y = y32, w = w32, h = h32;
  if (w > 0 && h > 0 && scaled640) {
    std::int64_t sx = scale_down(x), sy = scale_down(y);
    // Scales both edges rather than the size, so that neighbouring fills still meet: 0 to 3
    // becomes 0 to 2, and 3 to 5 becomes 2 to 4. A one unit line at 0 would shrink to nothing, so
    // the size is kept at 1 or more.
    w = std::max<std::int64_t>(1, scale_down(x + w) - sx);
    h = std::max<std::int64_t>(1, scale_down(y + h) - sy);
    x = sx;
    y = sy;
  }
  const Clip c = bounded_clip();
  const std::int64_t r0 = std::max<std::int64_t>(y, c.y0), r1 = std::min<std::int64_t>(c.y1, y + h);
  // Rows are marked before the columns are tested, so a fill clipped away at the side still counts
  // its rows as drawn. The r0 < r1 test keeps the length from going negative.
  if (drawn_rows && r0 < r1) std::memset(drawn_rows->data() + r0, 1, static_cast<std::size_t>(r1 - r0));
  if (r0 >= r1) return;
  const std::int64_t c0 = std::max<std::int64_t>(x, c.x0), c1 = std::min<std::int64_t>(c.x1, x + w);
  if (c0 >= c1) return;
  const auto n = static_cast<std::size_t>(c1 - c0);
  for (std::int64_t r = r0; r < r1; ++r) {
    const auto at = static_cast<std::size_t>(r * width + c0);
    std::fill_n(pixels.data() + at, n, colour);
    if (coverage) std::memset(coverage->data() + at, 1, n);
  }
}

// Builds the outline from four one unit fills, so the lines stay at least one pixel thick in 640
// mode. The far edges are computed in 64 bits because x + w can overflow 32.
void Frame::rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t colour) {
  fill(x, y, w, 1, colour);
  fill(x, wrap32(std::int64_t{y} + h - 1), w, 1, colour);
  fill(x, y, 1, h, colour);
  fill(wrap32(std::int64_t{x} + w - 1), y, 1, h, colour);
}

namespace {

// One clipped row of an 8-bit image, each pixel's colour from `look`; true
// when a pixel was written. Keyed rows select per pixel without branching on
// the (often random) key, and take eight pixels at a time where they are all
// transparent or all opaque.
template <bool Keyed, bool Cov, class Look>
bool image_row(std::uint32_t* d, std::uint8_t* cov, const std::uint8_t* s, std::int64_t n, const Look& look) {
  if constexpr (!Keyed) {
    for (std::int64_t j = 0; j < n; ++j) d[j] = look(s[j]);
    if constexpr (Cov) std::memset(cov, 1, static_cast<std::size_t>(n));
    return n > 0;
  } else {
    auto one = [&](std::int64_t j) {
      const std::uint8_t p = s[j];
      const std::uint32_t c = look(p);
      // Writes the old value back for a transparent pixel, which avoids a branch on p. The look-up
      // runs for index 0 too, and its result is discarded.
      d[j] = p ? c : d[j];
      if constexpr (Cov) cov[j] = p ? std::uint8_t{1} : cov[j];
      return p;
    };
    std::uint8_t any = 0;
    std::int64_t j = 0;
    for (; j + 8 <= n; j += 8) {
      std::uint64_t v;
      // Copying the bytes out avoids an unaligned read, as s + j can be any address.
      std::memcpy(&v, s + j, 8);
      if (v == 0) continue;
      any = 1;
      // Zero exactly when none of the eight bytes is 0. Subtracting 1 from a zero byte sets its
      // top bit, and ~v rules out bytes such as 0x80 that had the top bit already.
      if (((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) == 0) {
        for (int k = 0; k < 8; ++k) d[j + k] = look(s[j + k]);
        if constexpr (Cov) std::memset(cov + j, 1, 8);
      } else {
        for (int k = 0; k < 8; ++k) one(j + k);
      }
    }
    // The last n % 8 pixels, which must not be read as a full block of eight.
    for (; j < n; ++j) any |= one(j);
    return any != 0;
  }
}

// Draws a w x h image at (x, y) within the clip. Keyed: index 0 is
// transparent. Marks: coverage and drawn rows are kept (every clipped row
// with mark_all, else rows with a written pixel). Short data draws nothing.
template <class Look>
void draw_image(Frame& f, std::span<const std::uint8_t> src, std::int64_t w, std::int64_t h, std::int64_t x,
                std::int64_t y, bool keyed, bool marks, bool mark_all, const Look& look) {
  // The image must hold at least w * h bytes; bytes beyond that are ignored.
  if (w <= 0 || h <= 0 || static_cast<std::uint64_t>(src.size()) < static_cast<std::uint64_t>(w * h)) return;
  const Clip c = f.bounded_clip();
  // Clip limits in the image's own rows and columns. An image at y = -3 with the clip starting at
  // 0 begins at its row 3.
  const std::int64_t i0 = std::max<std::int64_t>(0, c.y0 - y), i1 = std::min<std::int64_t>(c.y1 - y, h);
  if (i0 >= i1) return;
  const std::int64_t j0 = std::max<std::int64_t>(0, c.x0 - x), j1 = std::min<std::int64_t>(c.x1 - x, w);
  std::uint8_t* rows = marks && f.drawn_rows ? f.drawn_rows->data() : nullptr;
  std::uint8_t* cov = marks && f.coverage ? f.coverage->data() : nullptr;
  // Chosen once per image, so the inner loops carry no tests for keying or coverage.
  const auto row = keyed ? (cov ? image_row<true, true, Look> : image_row<true, false, Look>)
                         : (cov ? image_row<false, true, Look> : image_row<false, false, Look>);
  for (std::int64_t i = i0; i < i1; ++i) {
    const std::int64_t fy = y + i;
    // Comes before the column test, so with mark_all a row counts as drawn even when the image
    // lies beside the clip.
    if (mark_all && rows) rows[fy] = 1;
    if (j0 >= j1) continue;
    const std::int64_t at = fy * f.width + x + j0;
    const bool wrote = row(f.pixels.data() + at, cov ? cov + at : nullptr, src.data() + i * w + j0, j1 - j0, look);
    if (wrote && rows) rows[fy] = 1;
  }
}

struct TableLook {
  const Colours& t;
  std::uint32_t operator()(std::uint8_t p) const { return t[p]; }
};
// Ignores the index; index 0 stays transparent because image_row tests the source byte itself.
struct OneColour {
  std::uint32_t c;
  std::uint32_t operator()(std::uint8_t) const { return c; }
};

}  // namespace

void Frame::indexed(const Colours& table, std::span<const std::uint8_t> src, std::int64_t w, std::int64_t h,
                    std::int64_t x, std::int64_t y, bool keyed, bool mark_all) {
  draw_image(*this, src, w, h, x, y, keyed, true, mark_all, TableLook{table});
}

void Frame::mono(std::uint32_t colour, std::span<const std::uint8_t> src, std::int64_t w, std::int64_t h,
                 std::int64_t x, std::int64_t y) {
  draw_image(*this, src, w, h, x, y, true, true, false, OneColour{colour});
}

void Frame::picture(const Colours& table, std::span<const std::uint8_t> src, std::int64_t w, std::int64_t h,
                    std::int64_t x, std::int64_t y) {
  draw_image(*this, src, w, h, x, y, false, false, false, TableLook{table});
}

// Only the position is scaled. The sprite's offsets are added afterwards in frame pixels, and its
// image keeps its size.
void Frame::sprite(const Colours& table, const formats::spr::Sprite& s, std::int32_t x, std::int32_t y) {
  std::int64_t px = x, py = y;
  if (scaled640) {
    px = scale_down(px);
    py = scale_down(py);
  }
  indexed(table, s.pixels, s.width, s.height, px + s.x_offset, py + s.y_offset, true, false);
}

// As with sprites, the position moves in 640 mode but the tile is not shrunk.
void Frame::tile(const Colours& table, std::span<const std::uint8_t> src, std::int32_t side, std::int32_t x,
                 std::int32_t y) {
  auto [px, py] = map(x, y);
  indexed(table, src, side, side, px, py, false, true);
}

void Frame::tile_keyed(const Colours& table, std::span<const std::uint8_t> src, std::int32_t side, std::int32_t x,
                       std::int32_t y) {
  // mark_all is set despite the key, so rows of a fully transparent tile are marked as drawn too;
  // coverage still follows the opaque pixels.
  auto [px, py] = map(x, y);
  indexed(table, src, side, side, px, py, true, true);
}

// Bounded by the destination's size, not its clip, and sets none of the destination's own marks. A
// scale below 1 counts as 1.
void Frame::blit_scaled(const Frame& src, std::int32_t scale) {
  if (src.width <= 0 || src.height <= 0) return;
  const std::int64_t g = std::max(scale, 1);
  // Negative when the enlarged source is larger than the destination, which crops both sides. A
  // 400 wide source doubled onto 640 gives ox = -80, so source columns 40 to 359 are used.
  const std::int64_t oy = floor_div(height - g * src.height, 2);
  const std::int64_t ox = floor_div(width - g * src.width, 2);
  // Source columns and rows whose blocks reach into the destination.
  const std::int64_t sx0 = std::max<std::int64_t>(0, floor_div(-ox, g));
  const std::int64_t sx1 = std::min<std::int64_t>(src.width, floor_div(width - ox + g - 1, g));
  const std::int64_t sy0 = std::max<std::int64_t>(0, floor_div(-oy, g));
  const std::int64_t sy1 = std::min<std::int64_t>(src.height, floor_div(height - oy + g - 1, g));
  const std::uint8_t* rows = src.drawn_rows ? src.drawn_rows->data() : nullptr;
  const std::uint8_t* cov = src.coverage ? src.coverage->data() : nullptr;
  for (std::int64_t sy = sy0; sy < sy1; ++sy) {
    // A source without drawn rows or coverage is copied as fully opaque.
    if (rows && rows[sy] != 1) continue;
    const std::int64_t d0 = std::max<std::int64_t>(0, oy + g * sy), d1 = std::min<std::int64_t>(height, oy + g * sy + g);
    const std::uint32_t* s = src.pixels.data() + sy * src.width;
    const std::uint8_t* sc = cov ? cov + sy * src.width : nullptr;
    std::uint32_t* first = pixels.data() + d0 * width;
    // Runs of covered source pixels: the first destination row is written,
    // the block's other rows copy it.
    for (std::int64_t a = sx0; a < sx1;) {
      if (sc && sc[a] != 1) {
        ++a;
        continue;
      }
      std::int64_t b = a + 1;
      if (sc) {
        while (b < sx1 && sc[b] == 1) ++b;
      } else {
        b = sx1;
      }
      const std::int64_t e0 = std::max<std::int64_t>(0, ox + g * a), e1 = std::min<std::int64_t>(width, ox + g * b);
      // Clipping can start a run inside a block, and phase is how far in. With g = 2 and ox = -81,
      // column 0 shows source column 40 at phase 1, so only one pixel of that block is written.
      std::int64_t si = floor_div(e0 - ox, g), phase = e0 - ox - si * g;
      // Short way for doubling from a block's start; an odd end leaves one last pixel to write.
      if (g == 2 && phase == 0) {
        std::int64_t e = e0;
        for (; e + 1 < e1; e += 2, ++si) first[e] = first[e + 1] = s[si];
        if (e < e1) first[e] = s[si];
      } else {
        for (std::int64_t e = e0; e < e1; ++e) {
          first[e] = s[si];
          if (++phase == g) {
            phase = 0;
            ++si;
          }
        }
      }
      for (std::int64_t dy = d0 + 1; dy < d1; ++dy)
        std::memcpy(pixels.data() + dy * width + e0, first + e0, static_cast<std::size_t>(e1 - e0) * sizeof(std::uint32_t));
      a = b;
    }
  }
}

}  // namespace game::gfx
