/*
 * Gives the display panels their common box, text rows and click handling. Panel::draw asks the
 * derived class for a box, fills it, lets the class draw inside and records the result in shown_;
 * Panel::event then tests clicks against that record.
 */
#include "mods/panels/look.hpp"

#include <cstdlib>

namespace mods::panels::look {

void box(DrawContext& c, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  c.fill(x, y, w, h, BACK);
  c.rect(x, y, w, h, EDGE);
}

void row(DrawContext& c, std::int32_t x, std::int32_t y, std::int32_t w, std::string_view label, std::string_view value,
         std::uint32_t ink) {
  if (!label.empty()) c.text(x + PAD, y, label, ink);
  if (!value.empty()) c.text(x + w - PAD - c.text_width(value), y, value, ink);
}

bool shown_over(glue::View v) { return v != glue::View::organiser; }

bool centres(glue::View v) { return v == glue::View::street || v == glue::View::plan || v == glue::View::rooftop; }

void Panel::draw(DrawContext& c, const Snapshot& s, bool) {
  // Cleared first, so that a draw which ends early leaves no old box to take clicks.
  shown_ = {};
  if (!shown_over(s.view)) return;
  const game::gfx::Rect b = box_of(s, c.width(), c.height());
  if (b.w <= 0 || b.h <= 0) return;
  box(c, b.x, b.y, b.w, b.h);
  draw_box(c, s, b);
  // Moved from panel to frame coordinates, the ones the mouse input is compared in.
  shown_ = {c.panel().x + b.x, c.panel().y + b.y, b.w, b.h};
}

bool Panel::event(const Event& e, const Snapshot& s, Requests& out) {
  const auto* in = std::get_if<Input>(&e);
  if (!in || shown_.w <= 0 || !shown_over(s.view)) return false;
  if (in->kind != Input::Kind::click && in->kind != Input::Kind::right) return false;
  const std::int64_t x = std::int64_t{in->x} - shown_.x, y = std::int64_t{in->y} - shown_.y;
  if (x < 0 || y < 0 || x >= shown_.w || y >= shown_.h) return false;
  if (in->kind == Input::Kind::click) press(s, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), out);
  // A right click on the box is taken as well, though only a left one reaches press().
  return true;
}

}  // namespace mods::panels::look
