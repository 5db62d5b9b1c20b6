/*
 * Draws a window's border and title strip from a sprite sheet. `pieces` only computes a list of
 * sprites and places, which `draw` paints in order, so later pieces lie over earlier ones. The
 * area inside the border starts 4 pixels right of and 21 below the given corner and measures `w`
 * by `h`; `draw_strip` fills its top.
 */
#include "game/winframe.hpp"

#include <algorithm>

namespace game::winframe {

namespace {

std::int32_t ceil32(std::int32_t v) {
  // Division truncates towards zero, which already rounds negatives up, so only a positive
  // remainder adds one: 33 gives 2, 64 gives 2, -33 gives -1.
  std::int64_t q = std::int64_t(v) / 32;
  if (std::int64_t(v) % 32 > 0) ++q;
  return std::int32_t(q);
}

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
  // The clip is in the frame's own pixels, so the layout edge is scaled first. It can only narrow
  // the clip, and never past `x0`.
  std::int64_t edge = frame.scaled640 ? gfx::scale_down(right) : right;
  frame.clip.x1 = std::int32_t(std::max<std::int64_t>(std::min<std::int64_t>(frame.clip.x1, edge), frame.clip.x0));
  frame.sprite(colours, s, x, y);
  frame.clip = saved;
}

}  // namespace

std::vector<Piece> pieces(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t style) {
  const std::int32_t r = x + w + 4 - 32, b = y + h + 21 - 32;
  std::vector<Piece> out{{false, 0, corner(style), x, y}, {false, 0, 1, r, y}, {false, 0, 5, x, b}, {false, 0, 6, r, b}};
  // A height of 100 gives three pieces a side, at 21, 53 and 85 below `y`; the bottom corners,
  // placed at 89, cover the rest.
  for (std::int32_t k = 0; k <= ceil32(h) - 2; ++k) {
    out.push_back({false, 0, 3, x, y + 21 + 32 * k});
    out.push_back({false, 0, 4, x + w + 4, y + 21 + 32 * k});
  }
  // A width of 200 puts the last pair at `x` + 164, cut at `r` = `x` + 172 so that it does not
  // paint over the right corners listed before it.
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
  // The highest index `pieces` can name is 18, from `corner`.
  if (sheet.size() < 19) return;
  for (const Piece& p : pieces(x, y, w, h, style)) {
    if (p.clipped)
      clipped_sprite(frame, colours, sheet[p.sprite], p.x, p.y, p.clip_right);
    else
      frame.sprite(colours, sheet[p.sprite], p.x, p.y);
  }
}

// The result counts sprites from 1, as `strip` does, with 0 for no highlight: strip 82 with 101
// selected gives 51.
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
    // `c` is the last 32-pixel column that `w` touches. For 200 it is 6, so a strip 96 wide (`n` =
    // 3) is followed by fillers in columns 3 to 6, the last cut at `right`.
    const std::int32_t c = w % 32 != 0 ? w / 32 : w / 32 - 1, n = s.width / 32;
    for (std::int32_t k = 0; k <= c - n; ++k) clipped_sprite(frame, colours, sheet[8], x + 4 + 32 * (n + k), y + 21, right);
  }
  if (flags & 1) {
    // Highlights sit 24 pixels apart, so 102 is drawn at `x` + 52.
    std::uint32_t hl = strip_highlight(strip, selected);
    if (hl != 0 && hl <= sheet.size())
      clipped_sprite(frame, colours, sheet[hl - 1], x + 4 + 24 * (selected - 100), y + 21, right);
  }
}

}  // namespace game::winframe
