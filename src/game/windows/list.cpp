/*
 * Draws the drop-down list and turns presses, drags and hovers into scrolling or a picked row. Row
 * height, track and thumb are worked out afresh from the font, the arrows and the row count, so
 * drawing, hit testing and dragging agree. The owner asks which part lies under a point, hands
 * that part to the press, then reports the held pointer and the release. `top` is the first
 * visible row and is kept between 0 and the start of the last full page.
 */
#include "game/windows/list.hpp"

#include <algorithm>

#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/windows/tagged.hpp"

namespace game::windows {

namespace {

constexpr std::size_t BOX = 168, THUMB_INK = 102, TEXT = 136, HOVERED = 251;

std::int32_t row_height(const gfx::Art& art) {
  const auto& font = art.text_font;
  if (font.empty()) return 14;
  std::int32_t h = 1;
  for (const auto& g : font) h = std::max(h, std::int32_t{g.height} + g.y_offset);
  return h + 2;
}

void draw_row(gfx::Frame& f, const gfx::Art& art, const std::string& text, std::uint32_t colour, std::int32_t x,
              std::int32_t y) {
  const gfx::Font font = art.current_font();
  for (const auto& c : tagged::layout(art, text)) {
    if (c.code <= 2 || c.code == 9 || c.code == 32 || c.code >= font.size()) continue;
    const std::int32_t gx = x + c.x + 2;
    if (f.scaled640) {
      gfx::Scaled640 off(f, false);
      f.glyph(colour, font[c.code], std::int32_t(gfx::scale_down(gx)), std::int32_t(gfx::scale_down(y)));
    } else {
      f.glyph(colour, font[c.code], gx, y);
    }
  }
}

}  // namespace

List::Measures List::measures(const gfx::Art& art, Arrows arrows) const {
  Measures m;
  m.row_h = row_height(art);
  m.arrow_w = arrows.empty() ? 12 : arrows[0].width;
  m.arrow_h = arrows.size() < 2 ? 12 : arrows[1].height;
  const std::int64_t n = std::int64_t(rows.size()), s = std::int64_t(shown);
  m.track = std::int32_t(m.row_h * s - 2 * m.arrow_h);
  // Track pixels per row, in 1/256 pixel so that fractions survive. With 14-pixel rows, 12-pixel
  // arrows and 6 of 20 rows shown, the track is 84 - 24 = 60, the step 768 (3 pixels) and the
  // thumb 18.
  m.step = n == 0 ? 0 : std::int32_t(std::int64_t{m.track} * 256 / n);
  m.thumb = std::int32_t((std::int64_t{m.step} * s) >> 8);
  // On the last page the thumb is set flush with the track's end, because rounding can stop short:
  // with 7 rows and a track of 60, top 1 gives 2194 >> 8 = 8, while the free space is 60 - 51 = 9.
  m.thumb_at = top + shown == rows.size() ? m.track - m.thumb : std::int32_t((std::int64_t{m.step} * std::int64_t(top)) >> 8);
  return m;
}

std::pair<std::int32_t, std::int32_t> List::box_size(const gfx::Art& art, Arrows arrows) const {
  const Measures m = measures(art, arrows);
  return {width + m.arrow_w + 6, open ? m.row_h * std::int32_t(shown) + 6 : m.row_h + 6};
}

void List::set_rows(const gfx::Art& art, std::vector<std::string> new_rows) {
  shown = std::min(new_rows.size(), MAX_SHOWN);
  for (const auto& r : new_rows) width = std::max(width, tagged::text_width(art, r) + 4);
  rows = std::move(new_rows);
  open = false;
  selected = 0;
  top = 0;
}

void List::draw_at(gfx::Frame& f, const gfx::Art& art, Arrows arrows, std::int32_t x, std::int32_t y) const {
  const gfx::Clip saved = f.clip;
  const Measures m = measures(art, arrows);
  const auto [bw, bh] = box_size(art, arrows);
  f.fill(x, y, bw, bh, art.colours[BOX]);
  const std::int32_t tx = x + 3, ty = y + 3;
  const bool many = open && shown >= 2;
  f.set_clip(std::max(tx, 0), std::max(ty, 0), tx + width, ty + (many ? m.row_h * std::int32_t(shown) : m.row_h));
  auto sprite = [&](std::size_t i, std::int32_t sx, std::int32_t sy) {
    if (i < arrows.size()) f.sprite(art.colours, arrows[i], sx, sy);
  };
  if (many) {
    // `hover` counts visible rows from the top of the box, not entries of `rows`, so it is
    // compared with i.
    for (std::size_t i = 0; i < shown; ++i)
      if (top + i < rows.size())
        draw_row(f, art, rows[top + i], art.colours[i == hover ? HOVERED : TEXT], tx,
                 ty + std::int32_t(i) * m.row_h);
    f.clip = saved;
    sprite(held && held_part == UP ? 2 : 0, tx + width, ty);
    sprite(held && held_part == DOWN ? 3 : 1, tx + width, ty + m.row_h * (std::int32_t(shown) - 1));
    f.fill(tx + width, ty + m.arrow_h, m.arrow_w, m.track, art.colours[BOX]);
    f.fill(tx + width + 1, ty + m.arrow_h + m.thumb_at, m.arrow_w - 2, m.thumb, art.colours[THUMB_INK]);
  } else {
    if (top <= selected && selected < top + std::max<std::size_t>(shown, 1) && selected < rows.size())
      draw_row(f, art, rows[selected], art.colours[TEXT], tx, ty);
    f.clip = saved;
    if (arrows.size() >= 2) sprite(1, tx + width, ty);
  }
  f.clip = saved;
}

std::uint32_t List::zone(const gfx::Art& art, Arrows arrows, std::int32_t rx, std::int32_t ry) const {
  const Measures m = measures(art, arrows);
  if (rx < width) return ROWS;
  // UP must be tested before DOWN. In a closed box with 14-pixel rows and 12-pixel arrows both
  // tests hold for ry 3 to 11, and press_at opens the list on UP but not on DOWN.
  if (ry < m.arrow_h) return UP;
  if (ry > (open ? std::int32_t(shown) : 1) * m.row_h - m.arrow_h) return DOWN;
  if (ry < m.arrow_h + m.thumb_at) return PAGE_UP;
  if (ry > m.arrow_h + m.thumb_at + m.thumb) return PAGE_DOWN;
  return THUMB;
}

bool List::press_at(const gfx::Art& art, Arrows arrows, std::int32_t list_y, std::uint32_t part, std::int32_t py) {
  held = true;
  held_part = part;
  switch (part) {
    case UP:
      top = top > 0 ? top - 1 : 0;
      break;
    case DOWN:
      top = std::min(top + 1, last_top());
      return false;
    case PAGE_UP:
      top = top >= shown ? top - shown : 0;
      return false;
    case PAGE_DOWN:
      top = std::min(top + shown, last_top());
      return false;
    case THUMB:
      thumb_drag = std::pair{py, measures(art, arrows).thumb_at};
      return false;
    case ROWS:
      break;
    default:
      return false;
  }
  if (shown == 0) return false;
  if (!open) {
    open = true;
    // Opening brings the selected row into view: row 18 of 20 with 6 shown gives min(18, 14) = 14,
    // so it is the fifth visible row.
    top = std::min(selected, last_top());
    return false;
  }
  if (part == UP) return false;
  // With the box at y 100, 14-pixel rows and top 5, a press at y 131 gives (131 - 100 - 3) / 14 +
  // 5 = row 7.
  const std::int64_t r = (std::int64_t{py} - list_y - 3) / row_height(art) + std::int64_t(top);
  open = false;
  if (r < 0 || r >= std::int64_t(rows.size())) return false;
  selected = std::size_t(r);
  return true;
}

void List::held_at(const gfx::Art& art, Arrows arrows, std::int32_t py) {
  if (!thumb_drag || rows.empty()) return;
  const Measures m = measures(art, arrows);
  // A zero step would divide by zero below.
  if (m.step == 0) return;
  // The inverse of `thumb_at`: with a step of 768, a thumb pressed at offset 6 and dragged 9
  // pixels down gives 15 * 256 / 768 = row 5.
  const std::int64_t t = ((std::int64_t{py} - thumb_drag->first + thumb_drag->second) * 256) / m.step;
  top = std::size_t(std::clamp<std::int64_t>(t, 0, std::int64_t(last_top())));
}

void List::hover_at(const gfx::Art& art, Arrows arrows, std::int32_t x, std::int32_t y, std::int32_t px,
                    std::int32_t py) {
  if (!open) return;
  const Measures m = measures(art, arrows);
  if (px < x || py < y || px >= x + width + m.arrow_w + 6 || py >= y + m.row_h * std::int32_t(shown) + 6) return;
  const std::int64_t r = (std::int64_t{py} - y - 3) / m.row_h;
  // The clamp gives the 3-pixel borders to the nearest visible row.
  hover = std::size_t(std::clamp<std::int64_t>(r, 0, std::int64_t(shown > 0 ? shown - 1 : 0)));
}

void List::close() {
  open = false;
  // Closed drawing shows the selected row only when it lies in the page from `top`, so the page is
  // moved to it.
  top = std::min(selected, last_top());
}

void List::release(const gfx::Art& art, Arrows arrows, std::int32_t py) {
  // The last movement is applied first, since held_at does nothing once the drag is reset.
  held_at(art, arrows, py);
  held = false;
  thumb_drag.reset();
}

}  // namespace game::windows
