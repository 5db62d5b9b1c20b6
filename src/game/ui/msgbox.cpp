/*
 * Lays a text and a row of button sprites out in a framed box, paints it and tells what lies under
 * a point. make fixes the sizes and button places once; draw, hit and zone work from them. The
 * inner area starts 4 right of and 21 below the box corner, and draw and hit must use the same
 * offsets or clicks miss the pictures. waiting_box builds such a box and then centres it.
 */
#include "game/ui/msgbox.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/text.hpp"
#include "game/session/weekproc.hpp"
#include "game/ui/windrag.hpp"
#include "game/ui/winframe.hpp"

namespace game::ui::msgbox {

namespace {

// An index past the sheet gives null, so a missing button takes no width, is not painted and
// cannot be hit.
const formats::spr::Sprite* sprite_at(const gfx::Sprites& sheet, std::uint64_t i) {
  return i < sheet.size() ? &sheet[i] : nullptr;
}

std::int32_t sprite_width(const gfx::Sprites& sheet, std::uint64_t i) {
  const auto* s = sprite_at(sheet, i);
  return s ? s->width : 0;
}

}  // namespace

std::vector<std::uint64_t> kind_buttons(std::int32_t kind) {
  switch (kind) {
    case 0: return {10};
    case 1: return {10, 4};
    case 3: return {6, 8, 4};
    case 4: return {6, 8};
    case 5: return {12, 4};
    case 9000: return {4};
    case 9001: return {10, 14};
    case 9002: return {14};
    default: return {};
  }
}

std::int32_t line_height(gfx::Font font) {
  if (font.empty()) return 12;
  std::int32_t h = 1;
  for (const auto& g : font) h = std::max<std::int32_t>(h, std::int32_t{g.height} + g.y_offset);
  return h;
}

MsgBox MsgBox::make(const gfx::Art& art, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t style,
                    std::string_view text, std::int32_t kind) {
  MsgBox b;
  b.x = x;
  b.y = y;
  b.style = style;
  const std::vector<std::uint64_t> sprites = kind_buttons(kind);
  const auto n = static_cast<std::int32_t>(sprites.size());
  std::int32_t total = 0;
  for (std::uint64_t s : sprites) total += sprite_width(art.buttons, s);

  // Rounds down to a multiple of 4, at least 32: 142 becomes 140. Buttons too wide for that widen
  // the box: three of 60 need 196, so 140 becomes 204.
  std::int32_t w = width < 33 ? 32 : (width & ~3);
  if (8 * (n - 1) + total > w) w = 8 * (n - 1) + total + 8;
  b.w = w;

  b.lines = gfx::flow_lines(art, text, w - 8);
  const std::int32_t L = line_height(art.text_font);
  const std::int64_t need = std::int64_t{L} * static_cast<std::int64_t>(b.lines.size()) + 4;
  // Rounds up to whole lines: three lines of 12 need 40 with the 4 of padding, which gives 48. L
  // is at least 1, so this never divides by zero.
  const auto text_h = static_cast<std::int32_t>((need + L - 1) / L * L);
  std::int32_t buttons_h = 0;
  if (n > 0) buttons_h = (art.buttons.empty() ? 0 : art.buttons[0].height) + 32;
  b.h = text_h + buttons_h;
  b.button_y = text_h + 28;

  const std::int32_t free = w - 8 - total;
  if (n == 1) {
    b.buttons.push_back({sprites[0], 4 + (free >> 1)});
  } else if (n > 1) {
    const std::int32_t gaps = n - 1;
    // The remainder goes before the first button, so the last one ends 4 short of w. With w 204
    // and three buttons of 60, free is 16 and they start at 4, 72 and 140.
    std::int32_t at = 4 + free % gaps;
    for (std::uint64_t s : sprites) {
      b.buttons.push_back({s, at});
      at += sprite_width(art.buttons, s) + free / gaps;
    }
  }
  return b;
}

MsgBox MsgBox::week_end(const gfx::Art& art, std::string_view text) { return make(art, 0, 0, 200, 3, text, 0); }

std::string MsgBox::trace() const {
  std::string list;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    list += base::cat(i ? "," : "", buttons[i].sprite, ":", buttons[i].x);
  return base::cat("msgbox x=", x, " y=", y, " w=", w, " h=", h, " style=", style, " button_y=", button_y,
                   " buttons=", list);
}

void MsgBox::draw(gfx::Frame& frame, const gfx::Art& art) const {
  if (std::getenv("TVN_MSGBOX")) std::printf("%s\n", trace().c_str());
  winframe::draw(frame, art.colours, art.sprites, x, y, w, h, style);
  frame.fill(x + 4, y + 21, w, h, art.colours[BACKGROUND]);

  frame.set_clip(x + 4, y + 21, x + 4 + w, y + 21 + h);
  const std::int32_t L = line_height(art.text_font);
  for (std::size_t i = 0; i < lines.size(); ++i)
    frame.text_run(art, x + 8, y + 25 + static_cast<std::int32_t>(i) * L, lines[i], art.colours[TEXT_INK]);
  // Opens the clip to the whole frame for the buttons; the clip the caller had is not kept.
  frame.clip = {0, 0, frame.width, frame.height};

  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // An empty pressed equals no index, so no button gets the pressed sprite.
    const std::uint64_t s = buttons[i].sprite + (pressed == i ? 1 : 0);
    if (const auto* sprite = sprite_at(art.buttons, s))
      frame.sprite(art.colours, *sprite, x + 4 + buttons[i].x, y + 21 + button_y);
  }
}

Hit MsgBox::hit(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const auto* s = sprite_at(art.buttons, buttons[i].sprite);
    if (!s) continue;
    const std::int64_t rx = std::int64_t{px} - x - buttons[i].x - s->x_offset - 4;
    const std::int64_t ry = std::int64_t{py} - y - button_y - s->y_offset - 21;
    if (rx < 0 || ry < 0 || rx >= s->width || ry >= s->height) continue;
    const auto at = static_cast<std::size_t>(ry * s->width + rx);
    // A zero pixel inside the sprite's rectangle is a miss, so the clickable shape follows the
    // picture. The unpressed sprite is tested even while the button is pressed.
    if (at < s->pixels.size() && s->pixels[at] != 0) return {true, i};
  }
  return {false, buttons.size()};
}

std::optional<std::int32_t> MsgBox::zone(const gfx::Art& art, std::int32_t px, std::int32_t py) const {
  const windrag::Borders b = windrag::Borders::of(art);
  const std::int64_t X = px, Y = py;
  if (X < x || Y < y || X > std::int64_t{x} + b.left + w + b.right || Y > std::int64_t{y} + b.title + h + b.bottom)
    return std::nullopt;
  // The side bands are tested before the top and bottom ones, so corners win over edges, and edges
  // over the title and the body.
  const bool top = Y < std::int64_t{y} + b.bottom;
  const bool bottom = Y > std::int64_t{y} + h + b.title - 4;
  if (X < std::int64_t{x} + b.left) return top ? 1 : bottom ? 2 : 5;
  if (X > std::int64_t{x} + b.left + w - 4) return top ? 3 : bottom ? 4 : 6;
  if (top) return 7;
  if (bottom) return 8;
  if (Y < std::int64_t{y} + b.title) {
    const std::int64_t d = X - x - b.left;
    // Style 0 gives 400 up to 24, 401 from 25 to 49 and 402 beyond; style 3 gives 402 along the
    // whole title.
    if (d > 24 || style == 3) return style < 2 && d < 50 ? 401 : 402;
    return 400;
  }
  const Hit on = hit(art, px, py);
  if (on.found) return 408 + static_cast<std::int32_t>(on.index);
  return 9;
}

std::optional<MsgBox> waiting_box(const gfx::Art& art, const session::weekproc::WeekProc& run,
                                  const sim::world::World& world, std::int32_t frame_w, std::int32_t frame_h) {
  namespace wp = session::weekproc;
  if (!run.box_shown()) return std::nullopt;
  const std::vector<wp::WaitingGang> gangs = wp::waiting_gangs(world);
  MsgBox box = MsgBox::make(art, 100, 100, 140, 3, wp::waiting_text(run.step, gangs), KIND_WAITING);
  // The size is known only after make, so the 100, 100 given there is replaced here.
  box.x = wp::centred(frame_w, box.w);
  box.y = wp::centred(frame_h, box.h);
  return box;
}

}  // namespace game::ui::msgbox
