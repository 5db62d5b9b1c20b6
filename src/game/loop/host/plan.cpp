// The city plan's, the rooftop view's and the overlays' part of the host.
#include "game/loop/host/host.hpp"

#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"
#include "game/views/plan/markers.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/plan/plan.hpp"
#include "game/views/rooftop/roof.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/help.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/world/world.hpp"

namespace game::loop::host {

namespace {

// The routing's placement into the view and back.
void placement_in(const RoofState& st, views::rooftop::Roof& r) {
  // Copies the routing's state over the view's before a view method runs. RoofState is the master
  // copy between calls, so a change to these Roof fields that is not followed by placement_out()
  // is overwritten here next time.
  r.view_x = st.screen.x, r.view_y = st.screen.y, r.view_w = st.screen.w, r.view_h = st.screen.h;
  r.map_w = st.map_tx, r.map_h = st.map_ty;
  r.margin_x = st.margin_x, r.margin_y = st.margin_y;
  r.origin_x = st.origin_x, r.origin_y = st.origin_y;
  r.mark_w = st.frame_w, r.mark_h = st.frame_h;
  r.mark = {};
  // Marker rectangles are position and size in RoofState but two corners in the view: x 10, y 20,
  // w 30, h 40 becomes (10, 20) and (40, 60). The reset above drops the old mark when there is no
  // marker.
  if (st.marker)
    r.mark = views::rooftop::Mark{1, st.marker->rect.x, st.marker->rect.y, st.marker->rect.x + st.marker->rect.w,
                                  st.marker->rect.y + st.marker->rect.h, st.marker->until};
  // Tag 2 stands for no hover, 1 for hover on and 0 for hover off; placement_out() decodes the
  // same three values.
  r.hover.tag = !st.hover ? 2 : st.hover->on ? 1 : 0;
  if (st.hover) r.hover.x = st.hover->x, r.hover.y = st.hover->y;
  if (!st.area_dragging) r.area.active = 0;  // the routing ended it
}

// Brings back what a view method may have changed: origin, marker, hover and area drag. Screen
// size, map size, margins and mark size travel inward alone, since they are set on the RoofState
// side.
void placement_out(const views::rooftop::Roof& r, RoofState& st) {
  st.origin_x = r.origin_x, st.origin_y = r.origin_y;
  st.marker.reset();
  if (r.mark.active)
    st.marker = RoofState::Marker{popups::Place{r.mark.x0, r.mark.y0, r.mark.x1 - r.mark.x0, r.mark.y1 - r.mark.y0},
                                  r.mark.expiry};
  st.hover.reset();
  if (r.hover.tag != 2) st.hover = RoofState::Hover{r.hover.tag == 1, r.hover.x, r.hover.y};
  st.area_dragging = r.area.active != 0;
}

}  // namespace

// roof_state_ keeps its last contents after take_roof(), so the optional roof_, not the state,
// decides whether a rooftop is open.
const RoofState* Host::roof() const { return roof_ ? &roof_state_ : nullptr; }

RoofState* Host::roof_mut() { return roof_ ? &roof_state_ : nullptr; }

void Host::open_roof(session::Session& s, const RoofState& st) {
  bind(s);
  roof_state_ = st;
  // emplace() destroys a view that is still open, so its area and label do not carry over into the
  // new one.
  roof_.emplace();
  placement_in(st, *roof_);
}

std::optional<RoofState> Host::take_roof() {
  if (!roof_) return std::nullopt;
  roof_.reset();
  return roof_state_;
}

RoofClick Host::roof_click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool dbl,
                           std::uint64_t now) {
  if (!roof_) return {};
  placement_in(roof_state_, *roof_);
  const auto p = roof_->click(s.world, art, x, y, dbl, now);
  placement_out(*roof_, roof_state_);
  // Other tags collapse into a default RoofClick. The view has still handled the click, and
  // placement_out() has already stored the effect.
  if (p.tag == 1 || p.tag == 2) return RoofClick{p.tag, p.a, p.b};
  return {};
}

void Host::roof_area_drag(std::int32_t x, std::int32_t y) {
  if (!roof_) return;
  placement_in(roof_state_, *roof_);
  roof_->area_drag(x, y);
  placement_out(*roof_, roof_state_);
}

std::optional<RoofArea> Host::roof_area_tiles() const {
  if (!roof_) return std::nullopt;
  const auto t = roof_->area_tiles();
  // Reading the area ends the drag even when there are no tiles to give. The view's own area stays
  // active until the next placement_in() sees this flag false, so roof_in_area() can still answer
  // true in between.
  roof_state_.area_dragging = false;
  if (!t) return std::nullopt;
  return RoofArea{t->x0, t->y0, t->x1, t->y1};
}

void Host::roof_centre_on(std::int32_t fx, std::int32_t fy, bool mark, std::uint64_t now) {
  if (!roof_) return;
  placement_in(roof_state_, *roof_);
  roof_->centre_on(fx, fy, mark ? 1 : 0, now);
  placement_out(*roof_, roof_state_);
}

std::optional<std::string> Host::roof_label() const {
  if (!roof_ || !roof_->label) return std::nullopt;
  return roof_->label->text;
}

void Host::roof_lt_key(session::Session& s, std::int32_t n, std::uint64_t) {
  // The sign test must come before the cast below, where -1 would turn into 4294967295.
  if (!roof_ || n < 0) return;
  placement_in(roof_state_, *roof_);
  roof_->lt_key(s.world, static_cast<std::uint32_t>(n));
  placement_out(*roof_, roof_state_);
}

void Host::roof_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t flags,
                     std::uint64_t now) {
  if (!roof_) return;
  bind(s);
  placement_in(roof_state_, *roof_);
  // The tick runs first and its result is stored before drawing, so RoofState matches what the
  // frame shows.
  roof_->tick(now);
  placement_out(*roof_, roof_state_);
  views::rooftop::draw_layers(*roof_, f, art, s, flags, views::plan::Layers{}, now);
}

std::vector<plan::Marker> Host::markers(session::Session& s) {
  bind(s);
  return views::plan::markers(s.world);
}

void Host::plan_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, const PlanView& view,
                     std::uint32_t flags, std::span<const plan::Marker> markers, const PlanPress& press) {
  bind(s);
  views::plan::draw(f, art, s.world, view, flags, s.plan_switches, markers, press);
}

void Host::plan_pick_draw(gfx::Frame& f, const gfx::Art& art, const PlanView& view, const popups::Place& pick) {
  views::plan::Pick p;
  p.kind = 1, p.a = pick.x, p.b = pick.y, p.c = pick.w, p.d = pick.h;
  p.draw(f, art, view);
}

std::optional<std::string> Host::block_label(session::Session& s, std::int32_t bx, std::int32_t by) const {
  const sim::world::World& w = s.world;
  // Blocks lie row by row, so with a city width of 100 block (5, 2) is entry 205. Without the
  // range test, x 100 in row 2 would give entry 300, which is block (0, 3).
  if (bx < 0 || by < 0 || bx >= w.city_width() || by >= w.city_height()) return std::nullopt;
  const auto* b = w.game.city.blocks.get(std::size_t(by) * std::size_t(w.city_width()) + std::size_t(bx));
  if (!b) return std::nullopt;
  return views::plan::block_label(b->block_type);
}

std::optional<std::uint32_t> Host::selected_lieutenant(session::Session& s) const {
  return views::plan::selected_lieutenant(s.world, s.plan_switches);
}

bool Host::roof_in_area(std::int32_t x, std::int32_t y) const {
  if (!roof_ || !roof_->area.active) return false;
  const auto& a = roof_->area;
  // Both ends are included, so an area whose x0 equals x1 is one unit wide, not empty.
  return x >= a.x0 && x <= a.x1 && y >= a.y0 && y <= a.y1;
}

std::int32_t Host::view_help(bool rooftop, std::int32_t id) const {
  if (!rooftop) return windows::help_win::street_help(id).value_or(0);
  return views::rooftop::help(id);
}

std::uint32_t Host::paint_area(session::Session& s, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                               std::int32_t y1) {
  // The area is painted for the selected lieutenant; with none selected nothing is painted and the
  // result is 0.
  const auto lt = views::plan::selected_lieutenant(s.world, s.plan_switches);
  if (!lt) return 0;
  return views::plan::paint_area(s.world, *lt, x0, y0, x1, y1);
}

std::int32_t Host::living_lieutenants(session::Session& s) const {
  const auto gang = sim::world::player_pointer::local_gang(s.world);
  // Ids are checked against the object table before obj() is called, for the gang as well as for
  // its children. Dead lieutenants may still be in the list and are left out of the number.
  if (!gang || *gang >= s.world.objects.size()) return 0;
  std::int32_t n = 0;
  for (const auto id : s.world.obj(*gang).child_list(sim::world::link_names::LIEUTENANTS_A))
    if (id < s.world.objects.size() && s.world.obj(id).cls == sim::world::object::Class::Lieutenant && !s.world.is_dead(id)) ++n;
  return n;
}

void Host::overlays_step(session::Session& s, bool mode) {
  auto& sw = s.plan_switches;
  if (mode) {
    views::plan::set_mode(sw, static_cast<std::uint8_t>(views::plan::mode(sw) + 1));
  } else if (world_) {
    // Stepping needs a world, and this uses the one that bind() stored. Until a call has bound
    // one, the selection goes to lieutenant 0 instead.
    views::plan::step_lieutenant(sw, *world_, 1);
  } else {
    views::plan::set_lieutenant(sw, 0);
  }
}

void Host::overlays_reset_lieutenant(session::Session& s) { views::plan::set_lieutenant(s.plan_switches, 0); }

void Host::overlays_set_lieutenant(session::Session& s, std::uint32_t i) {
  views::plan::set_lieutenant(s.plan_switches, i);
}

void Host::overlay_zero(std::uint32_t& flags) { flags = views::plan::toggle(flags, 0); }

std::vector<std::string> Host::info_lines(session::Session& s, const PlanPress& press,
                                         std::span<const plan::Marker> markers) {
  return views::plan::lines(s.world, press, markers);
}

}  // namespace game::loop::host
