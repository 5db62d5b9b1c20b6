/*
 * Puts the loop's calls through to an optional street window and its optional order state, both
 * filled by make or adopt. Before that the calls do nothing or answer an empty or neutral value,
 * except info and place_name, which are fatal. Calls that bind the session leave pointers to its
 * world and tick state behind, and the calls without a session parameter work on those. Points
 * arrive in frame pixels or, for the order column, in UI units, and are converted here before they
 * are passed on.
 */
#include "game/loop/view/street.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "game/gfx/art.hpp"
#include "game/loop/render.hpp"
#include "game/session/session.hpp"
#include "game/ui/uiscale.hpp"
#include "game/views/rooftop/art.hpp"
#include "sim/tick/run/run_tick.hpp"

namespace game::loop::view {


namespace vs = views::street;

namespace {
// Frame pixels per UI unit: the order column is asked in frame pixels, its callers speak UI units.
std::int32_t scale() { return ui::uiscale::runtime_scale(); }
}  // namespace

// Keeps plain pointers into the session, so the session has to stay where it is for as long as
// calls without a session parameter follow. The callers bind before their own early returns, so
// the pointers are fresh even when there is no view yet.
void Street::bind(session::Session& s) {
  world_ = &s.world;
  tick_ = &s.tick;
}

std::expected<void, std::string> Street::make(const formats::GameDir& dir, session::Session& s, std::int32_t w,
                                              std::int32_t h) {
  bind(s);
  // Built apart from street_, so a failure leaves an earlier street view in place.
  auto made = vs::Street::make(dir, s.world, w, h);
  if (!made) return std::unexpected(made.error());
  // The rooftop art is read once, with the first view a game makes; a folder
  // without the street's art reads none, so that a later one can.
  views::rooftop::init(dir);
  street_ = std::move(*made);
  gfx::Art none;
  // An existing order state is kept, so picks survive a remake. A new one is made from empty art;
  // render gives the column its real size later.
  if (!orders_) orders_ = vs::Orders::make(none);
  return {};
}

// A snapshot, not a live link: the routing has to ask again after anything that moves or zooms the
// view.
StreetInfo Street::info() const {
  if (!street_) base::fatal("the street view is asked for before it is made");
  const vs::Street& st = *street_;
  StreetInfo i;
  i.screen = popups::Place{st.area_x, st.area_y, st.area_w, st.area_h};
  i.origin_x = st.view.x, i.origin_y = st.view.y;
  i.size_w = st.view.w, i.size_h = st.view.h;
  i.mirrored = st.view.mirrored;
  i.zoom = st.zoom;
  // Glide state 2 means at rest; any other state reports both a pending jump and a glide.
  i.jump_pending = st.glide.state != 2;
  i.gliding = st.glide.state != 2;
  i.armed = st.pointer_mode;
  i.flip_mode = st.pointer_mode;
  i.dragging = st.drag;
  if (orders_) {
    i.picked = static_cast<std::int32_t>(orders_->selected.size());
    // -1 while the column is hidden, whereas order below carries the mode whether it is shown or
    // not.
    i.column_selected = orders_->column.shown() ? orders_->column.mode : -1;
    i.order = orders_->column.mode;
  }
  return i;
}

void Street::place(std::int32_t x, std::int32_t y) {
  if (!street_) return;
  street_->area_x = x, street_->area_y = y;
}

// 4 stands in until there is a view.
std::int32_t Street::zoom() const { return street_ ? street_->zoom : 4; }

void Street::zoom_at(const gfx::Art& art, std::int32_t zoom, std::int32_t w, std::int32_t h, std::int32_t ax,
                     std::int32_t ay, session::Session& s) {
  bind(s);
  if (street_) street_->zoom_at(zoom, art.colours, w, h, ax, ay, s.world);
}

void Street::flip_click(std::int32_t x, std::int32_t y) {
  if (!street_) return;
  // The jump works in the view's own coordinates, so the frame pixel is converted first, as in
  // pick.
  const auto [px, py] = street_->client(x, y);
  street_->flip_click(px, py);
}

namespace {

// Flattens the nested press variant into one plain record. Only the fields that belong to the
// chosen kind are filled; the rest keep their defaults, and a press that matches no branch stays
// Kind::other.
StreetClick to_loop(const vs::Click& c) {
  StreetClick out;
  // Taken for every kind of press; street_click_done shows it only for column, hood and order
  // answers.
  out.describe = c.message();
  if (const auto* o = std::get_if<vs::Click::Order>(&c.v)) {
    if (const auto* b = std::get_if<vs::Act::Button>(&o->act.v)) {
      out.kind = StreetClick::Kind::column;
      out.button = static_cast<std::int32_t>(b->id);
    } else if (const auto* sel = std::get_if<vs::Act::Selection>(&o->act.v)) {
      out.kind = StreetClick::Kind::hood;
      out.object = sel->person;
      // Only a change of 1 counts as selected; any other change reports false.
      out.selected = sel->change == 1;
    } else {
      out.kind = StreetClick::Kind::order;
    }
  } else if (const auto* p = std::get_if<vs::Click::OpenPerson>(&c.v)) {
    out.kind = StreetClick::Kind::popup;
    out.object = p->person;
  } else if (const auto* b = std::get_if<vs::Click::OpenBuilding>(&c.v)) {
    out.kind = StreetClick::Kind::building;
    out.tx = b->x, out.ty = b->y;
  }
  return out;
}

}  // namespace

StreetClick Street::map_click(session::Session& s, const gfx::Art& art, std::int32_t x, std::int32_t y, bool ctrl,
                              bool dbl, std::uint64_t now, bool docked) {
  bind(s);
  // A press needs both the window and the order state; without either the answer is the default,
  // Kind::other.
  if (!street_ || !orders_) return {};
  auto run = sim::people::people_run(s.tick);
  const vs::PressCtx ctx{*orders_, s.world, run, *street_, art, docked};
  return to_loop(vs::map_click(ctx, x, y, ctrl, dbl, now));
}

// Kind 0 carries the block and the tile, kind 1 the object's id in the first value, and a miss
// gives a default focus.
views::plan::PlanFocus Street::pick(std::int32_t x, std::int32_t y) {
  if (!street_) return {};
  const auto [px, py] = street_->client(x, y);
  const vs::StreetPick p = street_->pick(px, py);
  switch (p.kind) {
    case vs::StreetPick::Kind::Tile:
      return views::plan::PlanFocus{0, p.bx, p.by, p.tx, p.ty};
    case vs::StreetPick::Kind::Thing:
      return views::plan::PlanFocus{1, static_cast<std::int32_t>(p.thing.id), 0, 0, 0};
    case vs::StreetPick::Kind::None:
      break;
  }
  return views::plan::PlanFocus{};
}

std::optional<std::int32_t> Street::column_hit(std::int32_t u, std::int32_t v, bool docked) const {
  if (!orders_) return std::nullopt;
  // With a scale of 2, UI point (10, 20) is tested as pixel (20, 40).
  return orders_->column.hit(u * scale(), v * scale(), docked);
}

void Street::centre_on(session::Session& s, std::int32_t x, std::int32_t y) {
  bind(s);
  if (street_) street_->view.centre_on(x, y, s.world);
}

void Street::to_plan(session::Session& s, views::plan::View& plan) {
  bind(s);
  if (!street_) return;
  // The plan's size is an input here and must be set already; only its scroll is written.
  const auto [ox, oy] = street_->to_plan(plan.w, plan.h, s.world);
  plan.off_x = ox, plan.off_y = oy;
}

void Street::centre_on_hq(session::Session& s) {
  bind(s);
  if (street_) street_->centre_on_hq(s.world);
}

void Street::scroll(std::int32_t dx, std::int32_t dy) {
  // Without a session bound earlier there is no world to scroll over, so the call is dropped.
  if (street_ && world_) street_->scroll(dx, dy, *world_);
}

void Street::toggle_flip() {
  if (street_ && world_) street_->toggle_flip(*world_);
}

void Street::toggle_cut() {
  if (street_) street_->centre_draw = !street_->centre_draw;
}

void Street::toggle_opts() {
  if (street_) street_->centre_enable = !street_->centre_enable;
}

void Street::toggle_armed() {
  // The same flag is reported by info as both armed and flip_mode.
  if (street_) street_->pointer_mode = !street_->pointer_mode;
}

void Street::render(gfx::Frame& f, const gfx::Art& art, session::Session& s, bool sharp) {
  bind(s);
  if (!street_) return;
  // A width of 30 is taken as the mark of a column not yet sized from art. Once the icon's width
  // replaces it the branch is passed over, and the size check guards the read of icon 4.
  if (orders_ && orders_->column.w == 30 && art.window_icons.size() >= 5) {
    orders_->column.w = art.window_icons[4].width;
    orders_->column.h = art.window_icons[4].height;
  }
  street_->render(f, art, s.world, sharp);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> Street::take_marks() {
  if (!street_) return {};
  return street_->take_marks();
}

void Street::orders_clear(session::Session& s) {
  bind(s);
  if (!orders_) return;
  // The last column press in pressed_ is left alone, so column_describe can still give its words
  // after a clear.
  orders_->clear(s.world);
  orders_->column.hide();
  orders_->column.states = {};
}

std::optional<std::uint32_t> Street::lt_key(session::Session& s, const gfx::Art& art, std::int32_t n,
                                            std::uint64_t now) {
  bind(s);
  if (!street_ || !orders_) return std::nullopt;
  // Here n counts from 0; select_lieutenant passes its own number less one.
  return vs::lt_key(*orders_, s.world, *street_, art, n, now);
}

std::optional<std::uint32_t> Street::person_at(std::int32_t px, std::int32_t py) const {
  if (!street_) return std::nullopt;
  return street_->person_at(px, py);
}

std::pair<std::int32_t, std::int32_t> Street::to_screen(std::int32_t px, std::int32_t py) const {
  // Without a view the point comes back unchanged.
  if (!street_) return {px, py};
  return street_->to_screen(px, py);
}

std::vector<std::uint32_t> Street::picked() const {
  if (!orders_) return {};
  // A copy, so the caller can go on using it while the selection changes.
  return std::vector<std::uint32_t>(orders_->selected.begin(), orders_->selected.end());
}

std::pair<std::int32_t, std::int32_t> Street::centred_origin(session::Session& s, std::int32_t x,
                                                             std::int32_t y) const {
  if (!street_) return {0, 0};
  // The centring is tried on a copy, so the view on screen does not move; set_origin can apply the
  // result later.
  vs::StreetView v = street_->view;
  v.centre_on(x, y, s.world);
  return {v.x, v.y};
}

void Street::set_origin(std::int32_t x, std::int32_t y) {
  if (!street_) return;
  // Written as given, with no range check at this point.
  street_->view.x = x, street_->view.y = y;
}

void Street::column_draw_docked(gfx::Frame& f, const gfx::Art& art) {
  if (orders_) orders_->column.draw_docked(f, art);
}

bool Street::press_column(std::int32_t button) {
  // Needs the order state and a session bound by an earlier call; a refusal leaves the previous
  // press in pressed_.
  if (!orders_ || !world_ || !tick_) return false;
  auto run = sim::people::people_run(*tick_);
  pressed_ = vs::press_column(*orders_, *world_, run, button);
  return true;
}

std::optional<std::string> Street::column_describe() const {
  if (!pressed_) return std::nullopt;
  return vs::describe(*pressed_);
}

// Reads and clears the flag in one step, so one refusal is reported once.
bool Street::take_order_sound() { return orders_ && std::exchange(orders_->not_valid, false); }

void Street::balloons_draw(gfx::Frame& f, const gfx::Art& art, std::uint64_t now) {
  if (orders_ && street_ && world_) orders_->balloons.draw(f, art, *world_, *street_, now);
}

void Street::balloons_clear() {
  if (orders_) orders_->balloons.clear();
}

void Street::column_draw(gfx::Frame& f, const gfx::Art& art, bool docked) {
  if (!orders_) return;
  // The docked drawing does not go through this refresh.
  orders_->column.refresh();
  orders_->column.draw(f, art, docked);
}

// True without a view as well, so a caller waiting for the glide to end is not held up.
bool Street::glide_step() { return !street_ || !street_->auto_step(); }

void Street::right_drag(bool right, std::int32_t x, std::int32_t y) {
  if (street_ && world_) street_->right_drag(right, x, y, *world_);
}

std::optional<popups::Place> Street::ear() const {
  if (!street_) return std::nullopt;
  const vs::StreetView e = street_->ear();
  return popups::Place{e.x, e.y, e.w, e.h};
}

void Street::set_cuts(std::optional<bool> cut_away, std::optional<bool> cut_region) {
  if (!street_) return;
  // An empty choice leaves its flag as it was.
  if (cut_away) street_->centre_draw = *cut_away;
  if (cut_region) street_->centre_enable = *cut_region;
}

std::string Street::place_name(session::Session& s) const {
  if (!street_) base::fatal("the street view is asked for before it is made");
  const auto [x, y] = street_->view.centre();
  // The qualifier is needed: inside the class the bare name finds this member and hides the free
  // function.
  return loop::place_name(s.world, x, y);
}

std::optional<Tip> Street::column_tooltip(std::int32_t u, std::int32_t v) const {
  if (!orders_) return std::nullopt;
  const auto t = orders_->column.tooltip(u * scale(), v * scale());
  if (!t) return std::nullopt;
  // The answer goes back to UI units by whole division, so at scale 2 a 45 becomes 22.
  return Tip{(*t)[0], std::nullopt, (*t)[1] / scale(), (*t)[2] / scale()};
}


// Like make, but it cannot fail and does not read the rooftop art.
void Street::adopt(vs::Street st, session::Session& s) {
  bind(s);
  street_ = std::move(st);
  gfx::Art none;
  if (!orders_) orders_ = vs::Orders::make(none);
}

void Street::hud_portrait_draw(gfx::Frame& f, const gfx::Art& art, session::Session& s, std::uint32_t object,
                               std::int32_t x, std::int32_t y) {
  if (!street_) return;
  // Made for the first person asked for and then reused: later calls hand their object to draw,
  // until hud_portrait_drop.
  if (!hud_) hud_ = windows::person_popup::HudPortrait::make(object);
  hud_->draw(f, art, s.world, *street_, object, x, y);
}

}  // namespace game::loop::view
