/*
 * Runs the rooftop view on two copies of its state: state_, the plain record, and roof_, the
 * working view that exists only between open and take. Calls that change the view run in(), then
 * the work, then out(), so edits to state_ reach the view and its results come back. While the
 * view is closed, calls do nothing or return an empty result.
 */
#include "game/loop/view/rooftop.hpp"

#include "game/session/session.hpp"
#include "game/views/plan/plan.hpp"
#include "sim/world/world.hpp"

namespace game::loop::view {

void Rooftop::in() {
  const RoofState& st = state_;
  views::rooftop::Roof& r = *roof_;
  r.view_x = st.screen.x, r.view_y = st.screen.y, r.view_w = st.screen.w, r.view_h = st.screen.h;
  r.map_w = st.map_tx, r.map_h = st.map_ty;
  r.margin_x = st.margin_x, r.margin_y = st.margin_y;
  r.origin_x = st.origin_x, r.origin_y = st.origin_y;
  r.mark_w = st.frame_w, r.mark_h = st.frame_h;
  // Cleared first, so a marker gone from state_ does not linger. Sizes become corners here: x 10
  // and w 30 give a right edge of 40, and out() subtracts to get 30 back.
  r.mark = {};
  if (st.marker)
    r.mark = views::rooftop::Mark{1, st.marker->rect.x, st.marker->rect.y, st.marker->rect.x + st.marker->rect.w,
                                  st.marker->rect.y + st.marker->rect.h, st.marker->until};
  // Tag 2 means no hover, 1 on and 0 off; out() decodes the same values.
  r.hover.tag = !st.hover ? 2 : st.hover->on ? 1 : 0;
  if (st.hover) r.hover.x = st.hover->x, r.hover.y = st.hover->y;
  if (!st.area_dragging) r.area.active = 0;  // the routing ended it
}

// Copies back the origin, marker, hover and drag flag; the screen, map, margins and frame size
// flow inwards only.
void Rooftop::out() {
  const views::rooftop::Roof& r = *roof_;
  RoofState& st = state_;
  st.origin_x = r.origin_x, st.origin_y = r.origin_y;
  st.marker.reset();
  if (r.mark.active)
    st.marker = RoofState::Marker{popups::Place{r.mark.x0, r.mark.y0, r.mark.x1 - r.mark.x0, r.mark.y1 - r.mark.y0},
                                  r.mark.expiry};
  st.hover.reset();
  if (r.hover.tag != 2) st.hover = RoofState::Hover{r.hover.tag == 1, r.hover.x, r.hover.y};
  st.area_dragging = r.area.active != 0;
}

void Rooftop::open(const RoofState& st) {
  state_ = st;
  roof_.emplace();
  in();
}

std::optional<RoofState> Rooftop::take() {
  if (!roof_) return std::nullopt;
  // state_ outlives the view, so it can still be returned after the reset.
  roof_.reset();
  return state_;
}

RoofClick Rooftop::click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
                         std::uint64_t now) {
  if (!roof_) return {};
  in();
  const auto p = roof_->click(s.world, art, x, y, dbl, now);
  out();
  if (p.tag == 1 || p.tag == 2) return RoofClick{p.tag, p.a, p.b};
  return {};
}

void Rooftop::area_drag(std::int32_t x, std::int32_t y) {
  if (!roof_) return;
  in();
  roof_->area_drag(x, y);
  out();
}

std::optional<RoofArea> Rooftop::area_tiles() {
  if (!roof_) return std::nullopt;
  const auto t = roof_->area_tiles();
  // The next in() sees this flag and ends the area in roof_ too, so the tiles are read before it.
  state_.area_dragging = false;
  if (!t) return std::nullopt;
  return RoofArea{t->x0, t->y0, t->x1, t->y1};
}

bool Rooftop::in_area(std::int32_t x, std::int32_t y) const {
  if (!roof_ || !roof_->area.active) return false;
  const auto& a = roof_->area;
  return x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1;
}

void Rooftop::centre_on(std::int32_t fx, std::int32_t fy, bool mark, std::uint64_t now) {
  if (!roof_) return;
  in();
  roof_->centre_on(fx, fy, mark ? 1 : 0, now);
  out();
}

void Rooftop::lt_key(session::Session& s, std::int32_t n) {
  // A negative n must stop here, since the cast would turn -1 into 4294967295.
  if (!roof_ || n < 0) return;
  in();
  roof_->lt_key(s.world, static_cast<std::uint32_t>(n));
  out();
}

void Rooftop::draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t flags, std::uint64_t now) {
  if (!roof_) return;
  in();
  roof_->tick(now);
  // Saves what tick changed before the layers are drawn.
  out();
  views::rooftop::draw_layers(*roof_, f, art, s, flags, views::plan::Layers{}, now);
}

std::optional<std::string> Rooftop::label() const {
  if (!roof_ || !roof_->label) return std::nullopt;
  return roof_->label->text;
}

}  // namespace game::loop::view
