/*
 * Draws the bar along the frame's bottom and turns clicks on its row of controls into requests.
 * Panel::draw keeps the frame's height in frame_h_ and Panel::event works out the control row from
 * it, so a click is tested against the row as last drawn. The snapshot decides the contents:
 * nothing in the organiser, else the followed person, else the clicked building. The answer to a
 * press arrives as a separate event, and later draws show its text under the controls.
 */
#include "mods/panels/bottomhud.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.hpp"

namespace mods::panels::bottomhud {

namespace {
// The controls' boxes right of the portrait, one row.
constexpr std::int32_t CONTROLS_X = 100, CONTROL_W = 58, CONTROL_H = 16, CONTROL_GAP = 4, LINE = 14;
constexpr std::uint32_t INK = 0x302010, LIT = 0xF0D070, DIM = 0xA89870, EDGE = 0x604020;

// In frame coordinates: a frame 600 high gives 544. Panel::event compares the mouse with it
// directly, while Panel::draw first subtracts the panel's top.
std::int32_t control_y(std::int32_t h) { return std::max(h - BAR_H, 0) + 44; }

// A line in pieces no wider than `width`, broken at spaces; a word wider
// than that is a piece of its own.
std::vector<std::string> wrapped(const DrawContext& dc, std::string_view line, std::int32_t width) {
  std::vector<std::string> out;
  std::string now;
  base::each_piece(line, ' ', [&](std::string_view word) {
    if (word.empty()) return;
    std::string longer = now.empty() ? std::string(word) : now + " " + std::string(word);
    // With `now` empty the width is not tested, so an over-wide word starts a piece instead of
    // pushing an empty one.
    if (!now.empty() && dc.text_width(longer) > width) {
      out.push_back(std::move(now));
      longer = std::string(word);
    }
    now = std::move(longer);
  });
  if (!now.empty()) out.push_back(std::move(now));
  return out;
}

// A building has no portrait: its name and lines start at the bar's left,
// top to bottom, in columns as wide as their widest line, left to right
// while one fits.
void draw_building(DrawContext& dc, const glue::Building& b) {
  constexpr std::int32_t LEFT = 12, TOP = 12, GAP = 16;
  const std::int32_t right = dc.width() - 4;
  std::vector<std::string> rows;
  const auto add = [&](std::string_view line) {
    for (std::string& piece : wrapped(dc, line, right - LEFT)) rows.push_back(std::move(piece));
  };
  add(b.name);
  for (const std::string& l : b.lines) add(l);
  // At least 1, or the column loop would not advance. A bar 100 high holds (100 - 12) / 14 = 6
  // rows.
  const std::size_t per_column = static_cast<std::size_t>(std::max((dc.height() - TOP) / LINE, 1));
  std::int32_t x = LEFT;
  for (std::size_t first = 0; first < rows.size() && x < right; first += per_column) {
    const std::size_t end = std::min(first + per_column, rows.size());
    std::int32_t widest = 0;
    for (std::size_t i = first; i < end; ++i) widest = std::max(widest, dc.text_width(rows[i]));
    // The first column is drawn whatever its width; a later one that does not fit ends the loop,
    // and the remaining rows are dropped.
    if (first > 0 && x + widest > right) break;
    for (std::size_t i = first; i < end; ++i)
      dc.text(x, TOP + static_cast<std::int32_t>(i - first) * LINE, rows[i], INK);
    x += widest + GAP;
  }
}
}  // namespace

std::pair<std::int32_t, std::int32_t> order_origin(std::int32_t w, std::int32_t h) {
  return {std::max(w - 326, 0), h - 26};
}

std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) {
  return {std::clamp(w - 76, 0, 12), std::max(h - BAR_H + 12, 0)};
}

game::gfx::Rect Panel::place(std::int32_t w, std::int32_t h) const {
  const std::int32_t top = std::max(h - BAR_H, 0);
  // The bar ends where the docked orders strip begins: a frame 800 wide gives it 474 pixels, one
  // of 326 or less none.
  return {0, top, std::max(order_origin(w, h).first, 0), h - top};
}

bool Panel::event(const Event& e, const Snapshot& s, Requests& out) {
  if (const auto* a = std::get_if<Answer>(&e)) {
    feedback_ = a->text;
    return false;
  }
  const auto* in = std::get_if<Input>(&e);
  if (!in || in->kind != Input::Kind::click || !s.focus || s.view == glue::View::organiser) return false;
  const std::int32_t y0 = control_y(frame_h_);
  // Left of the first control must be refused before dividing: division truncates towards zero, so
  // x = 99 would count as control 0.
  if (in->y < y0 || in->y >= y0 + CONTROL_H || in->x < CONTROLS_X) return false;
  const std::int32_t i = (in->x - CONTROLS_X) / (CONTROL_W + CONTROL_GAP);
  if (i >= static_cast<std::int32_t>(s.focus->controls.size())) return false;
  // Each control takes 58 of every 62 pixels: x = 165 leaves 3 and presses control 1, x = 160
  // leaves 60, in the gap, and is not taken.
  if ((in->x - CONTROLS_X) % (CONTROL_W + CONTROL_GAP) >= CONTROL_W) return false;
  glue::push(out, glue::ControlPress{s.focus->id, i});
  return true;
}

void Panel::draw(DrawContext& dc, const Snapshot& s, bool) {
  frame_h_ = dc.panel().y + dc.height();
  // Set before the organiser's early return, so that focus() follows the snapshot there too.
  focus_ = s.focus ? std::optional<std::uint32_t>(s.focus->id) : std::nullopt;
  // The bar belongs to the views: the organiser covers it.
  if (s.view == glue::View::organiser) return;
  const std::int32_t top = 12;
  if (!s.focus && s.building) {
    draw_building(dc, *s.building);
    return;
  }
  if (!s.focus) return;
  dc.text(CONTROLS_X, top, s.focus->name, INK);
  dc.text(CONTROLS_X, top + LINE, s.focus->status, INK);
  const std::int32_t y = control_y(frame_h_) - dc.panel().y;
  for (std::size_t i = 0; i < s.focus->controls.size(); ++i) {
    const glue::Control& c = s.focus->controls[i];
    const std::int32_t x = CONTROLS_X + static_cast<std::int32_t>(i) * (CONTROL_W + CONTROL_GAP);
    dc.fill(x, y, CONTROL_W, CONTROL_H, c.lit ? LIT : DIM);
    dc.rect(x, y, CONTROL_W, CONTROL_H, c.enabled ? EDGE : DIM);
    dc.text(x + 3, y + 3, c.name, INK);
  }
  if (!feedback_.empty()) dc.text(CONTROLS_X, y + CONTROL_H + 6, feedback_, INK);
}

std::unique_ptr<Mod> make() { return std::make_unique<Panel>(); }

}  // namespace mods::panels::bottomhud
