/*
 * Lays out and paints a floating window's border, title text and button strip. pieces works out
 * the border from 32-pixel sprites and draw paints them in that order, so later pieces cover
 * earlier ones. Border, strip and title share the same fixed measures, 4 for the side border and
 * 21 for the title bar, and must change together. Drawing that has to stop at an edge narrows the
 * frame's clip for the moment and then restores it.
 */
#include "game/ui/winframe.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"

namespace game::ui::winframe {

namespace {

// Rounds positive sizes up, 33 to 2 and 64 to 2; zero gives 0, and a negative size is cut towards
// zero.
std::int32_t ceil32(std::int32_t v) {
  std::int64_t q = std::int64_t(v) / 32;
  if (std::int64_t(v) % 32 > 0) ++q;
  return std::int32_t(q);
}

// The highest index here is 18, which the check for 19 sprites in draw covers.
std::uint32_t corner(std::int32_t style) {
  switch (style) {
    case 0: return 16;
    case 1: return 0;
    case 2: return 17;
    default: return 18;
  }
}

// Draws with the clip's right edge lowered to `right` (layout units).
void clipped_sprite(gfx::Frame& frame, const gfx::Colours& colours, const formats::spr::Sprite& s, std::int32_t x,
                    std::int32_t y, std::int32_t right) {
  const gfx::Clip saved = frame.clip;
  // The clip is kept in frame units, so a layout edge is converted first when the frame is scaled.
  std::int64_t edge = frame.scaled640 ? gfx::scale_down(right) : right;
  // Never lets the right edge fall below the left one; a limit left of the clip gives an empty
  // clip, not a reversed one.
  frame.clip.x1 = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(frame.clip.x1, edge), frame.clip.x0));
  frame.sprite(colours, s, x, y);
  frame.clip = saved;
}

}  // namespace

std::vector<Piece> pieces(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t style) {
  // Origins of the right and lower corner pieces, one piece back from the outer right edge and
  // from the inner area's lower edge. For x 0 and w 200, r is 172.
  const std::int32_t r = x + w + 4 - 32, b = y + h + 21 - 32;
  std::vector<Piece> out{{false, 0, corner(style), x, y}, {false, 0, 1, r, y}, {false, 0, 5, x, b}, {false, 0, 6, r, b}};
  // Sides between the corners: height 100 gives three pieces, at 21, 53 and 85 below y, and the
  // lower corners start at 89. Heights up to 32 need none.
  for (std::int32_t k = 0; k <= ceil32(h) - 2; ++k) {
    out.push_back({false, 0, 3, x, y + 21 + 32 * k});
    out.push_back({false, 0, 4, x + w + 4, y + 21 + 32 * k});
  }
  // Only widths above 64 leave a gap between the corners. These pieces are drawn after the corners
  // and overrun in whole steps of 32, so they are clipped at r to keep the right corners visible.
  if (ceil32(w) - 2 >= 1) {
    out.push_back({true, r, 7, x + 36, y + h + 21});
    for (std::int32_t k = 0; k <= ceil32(w) - 4; ++k) {
      out.push_back({true, r, 2, x + 68 + 32 * k, y});
      out.push_back({true, r, 7, x + 68 + 32 * k, y + h + 21});
    }
  }
  return out;
}

void draw(gfx::Frame& frame, const gfx::Colours& colours, std::span<const formats::spr::Sprite> sheet,
          std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t style) {
  if (sheet.size() < 19) return;
  for (const Piece& p : pieces(x, y, w, h, style)) {
    if (p.clipped)
      clipped_sprite(frame, colours, sheet[p.sprite], p.x, p.y, p.clip_right);
    else
      frame.sprite(colours, sheet[p.sprite], p.x, p.y);
  }
}

// The selected value is 100 plus the button's index, the numbering of windrag::STRIP. On strip 82,
// value 101 gives sprite 51; values past a strip's last button give 0.
std::uint32_t strip_highlight(std::uint32_t strip, std::int32_t selected) {
  if (strip == 82 && selected >= 100 && selected <= 103) return std::uint32_t(selected - 50);
  if (strip == 8 && selected >= 100 && selected <= 102) return std::uint32_t(selected - 27);
  if (strip == 4 && selected >= 100 && selected <= 103) return std::uint32_t(selected - 69);
  return 0;
}

void draw_strip(gfx::Frame& frame, const gfx::Colours& colours, std::span<const formats::spr::Sprite> sheet,
                std::uint32_t strip, std::int32_t x, std::int32_t y, std::int32_t w, std::uint32_t flags,
                std::int32_t selected) {
  if (strip == 0 || strip > sheet.size()) return;
  const std::int32_t right = x + w + 4;
  const formats::spr::Sprite& s = sheet[strip - 1];
  clipped_sprite(frame, colours, s, x + 4, y + 21, right);
  if (sheet.size() > 8) {
    // c is the last 32-pixel column the width touches, 6 for w 200 and 5 for w 192; n is the
    // number of whole columns the strip covers. A strip 96 wide in a window of 200 gets fillers in
    // columns 3 to 6.
    const std::int32_t c = w % 32 != 0 ? w / 32 : w / 32 - 1, n = s.width / 32;
    for (std::int32_t k = 0; k <= c - n; ++k) clipped_sprite(frame, colours, sheet[8], x + 4 + 32 * (n + k), y + 21, right);
  }
  if (flags & 1) {
    std::uint32_t hl = strip_highlight(strip, selected);
    if (hl != 0 && hl <= sheet.size())
      clipped_sprite(frame, colours, sheet[hl - 1], x + 4 + 24 * (selected - 100), y + 21, right);
  }
}

std::int32_t title_x(std::int32_t x, std::int32_t w, std::int32_t g, std::int32_t text_w, std::int32_t align) {
  const std::int32_t left = x + g - 41, right = x + w + 4;
  if (align == 1) return left;
  if (align == 2) return right - text_w;
  // Centres between both edges; the sum is their distance less the text. With x 0, w 200, g 68 and
  // text 77, left is 27 and the text starts at 77, leaving 50 on each side.
  return left + ((w - text_w - g + 45) >> 1);
}

void draw_title(gfx::Frame& frame, const gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t w,
                std::int32_t style, std::string_view text, std::size_t colour, std::int32_t align) {
  const std::uint32_t c = corner(style);
  const std::int32_t g = c < art.sprites.size() ? art.sprites[c].width : 68;
  const std::int32_t text_w = gfx::Frame::ctext_width(art.current_font(), text);
  std::int32_t u = 4;
  if (!art.text_font.empty()) {
    // Centres the tallest glyph in the 21 rows, rounding down: 13 rows give 4, while 24 rows give
    // -2. Without a text font the offset stays 4.
    std::int32_t full = 1;
    for (const auto& glyph : art.text_font) full = std::max<std::int32_t>(full, std::int32_t{glyph.height} + glyph.y_offset);
    u = (21 - full) >= 0 ? (21 - full) / 2 : -((full - 21 + 1) / 2);
  }
  const std::int32_t left = x + g - 41, right = x + w + 4;
  std::int64_t x0 = (left < 0 || x + g == 41) ? 0 : left, y0 = y;
  std::int64_t x1 = right, y1 = std::int64_t{y} + 21;
  // Only the clip is converted; the text position below stays in layout units.
  if (frame.scaled640) {
    x0 = std::max<std::int64_t>(gfx::scale_down(x0), 0), y0 = gfx::scale_down(y0);
    x1 = gfx::scale_down(x1), y1 = gfx::scale_down(y1);
  }
  const gfx::Clip saved = frame.clip;
  // Intersects the bar with the clip already set, so a title can't spill outside an area the
  // caller has limited.
  frame.clip.x0 = std::int32_t(std::max<std::int64_t>(x0, saved.x0));
  frame.clip.y0 = std::int32_t(std::max<std::int64_t>(y0, saved.y0));
  frame.clip.x1 = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(x1, saved.x1), frame.clip.x0));
  frame.clip.y1 = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(y1, saved.y1), frame.clip.y0));
  frame.text_run(art, title_x(x, w, g, text_w, align), y + 2 + u, text, art.colours[colour & 0xFF]);
  frame.clip = saved;
}

}  // namespace game::ui::winframe
