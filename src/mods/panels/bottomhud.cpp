#include "mods/panels/bottomhud.hpp"

#include <algorithm>

namespace mods::panels::bottomhud {

namespace {
// The controls' boxes right of the portrait, one row.
constexpr std::int32_t CONTROLS_X = 100, CONTROL_W = 58, CONTROL_H = 16, CONTROL_GAP = 4;
constexpr std::uint32_t INK = 0x302010, LIT = 0xF0D070, DIM = 0xA89870, EDGE = 0x604020;

std::int32_t control_y(std::int32_t h) { return std::max(h - BAR_H, 0) + 44; }
}  // namespace

std::pair<std::int32_t, std::int32_t> order_origin(std::int32_t w, std::int32_t h) {
  return {std::max(w - 326, 0), h - 26};
}

std::pair<std::int32_t, std::int32_t> portrait_origin(std::int32_t w, std::int32_t h) {
  return {std::clamp(w - 76, 0, 12), std::max(h - BAR_H + 12, 0)};
}

game::gfx::Rect Panel::place(std::int32_t w, std::int32_t h) const {
  const std::int32_t top = std::max(h - BAR_H, 0);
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
  if (in->y < y0 || in->y >= y0 + CONTROL_H || in->x < CONTROLS_X) return false;
  const std::int32_t i = (in->x - CONTROLS_X) / (CONTROL_W + CONTROL_GAP);
  if (i >= static_cast<std::int32_t>(s.focus->controls.size())) return false;
  if ((in->x - CONTROLS_X) % (CONTROL_W + CONTROL_GAP) >= CONTROL_W) return false;
  glue::push(out, glue::ControlPress{s.focus->id, i});
  return true;
}

void Panel::draw(DrawContext& dc, const Snapshot& s, bool) {
  frame_h_ = dc.panel().y + dc.height();
  focus_ = s.focus ? std::optional<std::uint32_t>(s.focus->id) : std::nullopt;
  if (!s.focus) return;
  const std::int32_t top = 12;
  dc.text(CONTROLS_X, top, s.focus->name, INK);
  dc.text(CONTROLS_X, top + 14, s.focus->status, INK);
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
