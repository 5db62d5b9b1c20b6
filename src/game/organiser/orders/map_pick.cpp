/*
 * Turns clicks on the city map, the plan views and the roof view into order targets or job card
 * selections, and works out the screen points that pick a given cell. Clicks become tiles or
 * blocks by removing the view's position and adding its scroll; card_pick_points runs the other
 * way. It scrolls the stored view first, so its points hold only until that view moves again. Plan
 * clicks go to the open card, which reports whether its selection changed or the view should zoom.
 */
#include "game/organiser/base/orders/map_pick.hpp"

#include <algorithm>
#include <cstdlib>

#include "formats/tables/exe.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/small_view.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

namespace oi = sim::orders::order_issue;

// The index is clamped, so a kind past the table reads the last row instead of memory beyond it.
std::uint8_t kind_crime(const State& st) {
  return ORDER_KINDS[std::min(st.ord.kind, ORDER_KINDS.size() - 1)].crime;
}

// The form's rows of areas (5 to 10) and of people (11 to 14).
bool area_or_person_row(const State& st) { return st.ord.kind >= 5 && st.ord.kind <= 14; }

// The card is open for a new order.
bool card_live(const State& st) {
  // True also guarantees that job_card holds a value; card_plan_click, card_pick_near and
  // card_pick_points dereference it on that ground.
  return st.ord.job_card && st.card_open && !st.ord.viewed;
}

// Rounds towards minus infinity, where plain division rounds towards zero: -1 over 5 gives -1, not
// 0. The divisor must not be zero, and the result is clamped to 32 bits.
std::int32_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

std::int32_t trunc32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Replaces just the position and size; the scroll offsets stay those of the full view.
views::plan::View small(const views::plan::View& v) {
  const pages::ViewRect r = pages::small_view({v.x, v.y, v.w, v.h, 0});
  views::plan::View out = v;
  out.x = r.x;
  out.y = r.y;
  out.w = r.w;
  out.h = r.h;
  return out;
}

// The right and bottom edges are outside: x = 10 with w = 5 covers 10 to 14. The sums are 64-bit
// so that they cannot overflow.
bool inside(const views::plan::View& v, std::int32_t x, std::int32_t y) {
  return x >= v.x && std::int64_t{x} < std::int64_t{v.x} + v.w && y >= v.y && std::int64_t{y} < std::int64_t{v.y} + v.h;
}

}  // namespace

std::optional<PickAsk> pick_request(const State& st) {
  return pick_request_with(st, formats::tables::exe::ExeTexts::install());
}

std::optional<PickAsk> pick_request_with(const State& st, const formats::tables::exe::ExeTexts& texts) {
  const std::uint8_t crime = kind_crime(st);
  auto prompt = oi::pick_prompt(texts, crime);
  // A crime type without a prompt text cannot be picked on the map, and OrdersPanel::pick then
  // stays on the page.
  if (!prompt) return std::nullopt;
  return PickAsk{crime, std::move(*prompt)};
}

void picked(State& st, const sim::world::World& w, std::int32_t x, std::int32_t y, bool person_tag, Id person) {
  OrdUi& ord = st.ord;
  std::optional<Target> t;
  if (!w.gang_slots.empty()) {
    const Id gang = w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang;
    t = oi::target_at(w, gang, kind_crime(st), x, y, person_tag, person);
  }
  // A miss changes the message alone; a target picked earlier stays in place.
  if (!t) {
    ord.message = NOT_A_TARGET;
    return;
  }
  ord.target = *t;
  ord.message = PICKED_ON_MAP;
}

// True means the click was used, even when picked found no target there. The rows of areas and
// people are refused, since this path passes a bare tile with no person.
bool card_map_pick(State& st, Page page, const sim::world::World& w, std::int32_t tx, std::int32_t ty) {
  if (page != Page::Lieutenants || !st.card_open || st.ord.viewed || area_or_person_row(st)) return false;
  picked(st, w, tx, ty, false, 0);
  return true;
}

// A block is five tiles wide. Multiplying before dividing keeps the tile within the block: half a
// block in gives 2.5, so tile 2.
Xy panel_tile(const views::plan::View& v, std::int32_t px, std::int32_t py) {
  return {trunc32((std::int64_t{px} - v.x + v.off_x) * 5 / BLOCK_PX),
          trunc32((std::int64_t{py} - v.y + v.off_y) * 5 / BLOCK_PX)};
}

// The extra 2 matches card_pick_points, which aims 7 pixels below a tile's top; together they land
// 9 pixels into the row.
Xy roof_tile(const RoofView& r, std::int32_t px, std::int32_t py) {
  return {trunc32((std::int64_t{px} + r.scroll_x - r.x) / ROOF_TILE_PX),
          trunc32((std::int64_t{py} + r.scroll_y - r.y + 2) / ROOF_TILE_PX)};
}

// Floors, so a pixel just left of block 0 gives -1 and does not share cell 0.
Xy block_cell(const views::plan::View& v, std::int32_t px, std::int32_t py) {
  return {floor_div(std::int64_t{px} - v.x + v.off_x, BLOCK_PX), floor_div(std::int64_t{py} - v.y + v.off_y, BLOCK_PX)};
}

// Once the card is live, in modes 1 to 5 and with a view present, the click is consumed even if it
// falls outside the view.
bool card_plan_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y, std::optional<Xy> press,
                     bool on_maps) {
  if (!card_live(o.orders)) return false;
  CardSel& card = *o.orders.ord.job_card;
  if (card.mode < 1 || card.mode > 5) return false;
  std::optional<views::plan::View> view = on_maps ? o.pages.map_view : o.orders.lt_panel;
  if (!view) return false;
  // The scaled maps page shows the view in the small rectangle, so the hit test must use that one.
  if (on_maps && o.scaled) view = small(*view);
  if (!inside(*view, x, y)) return true;
  const Xy cell = block_cell(*view, x, y);
  if (card.mode == 2 || card.mode == 3 || card.mode == 5) {
    // Modes 2, 3 and 5 select from press to release. A press that is absent or outside the view
    // counts as the release cell, giving a selection of one cell.
    const Xy start = press && inside(*view, press->first, press->second) ? block_cell(*view, press->first, press->second)
                                                                          : cell;
    if (card.plan_release(s.world, start.first, start.second, cell.first, cell.second)) card.changed_with_quote(s, false);
    return true;
  }
  const Press p = card.plan_press(s.world, cell.first, cell.second);
  if (p.kind == Press::Kind::Changed) card.changed_with_quote(s, false);
  if (p.kind == Press::Kind::Zoom) plan_zoom(o, s, {p.fx, p.fy}, on_maps);
  return true;
}

// Distance is the larger of the two axis differences: from (0, 0), cell (3, 4) is 4 away and beats
// (5, 0) at 5. Ties keep the earlier cell, and without a start the first cell wins.
std::optional<std::size_t> nearest_cell(std::span<const Xy> cells, std::optional<Xy> from) {
  if (cells.empty()) return std::nullopt;
  if (!from) return 0;
  std::size_t best = 0;
  std::int64_t best_d = -1;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::int64_t d = std::max(std::llabs(std::int64_t{cells[i].first} - from->first),
                                    std::llabs(std::int64_t{cells[i].second} - from->second));
    if (best_d < 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

// The mean rounded down, which need not be one of the cells: (0, 0), (1, 0) and (1, 3) sum to (2,
// 3) and give (0, 1).
std::optional<Xy> cells_centre(std::span<const Xy> cells) {
  if (cells.empty()) return std::nullopt;
  std::int64_t sx = 0, sy = 0;
  for (const auto& [x, y] : cells) sx += x, sy += y;
  const auto n = static_cast<std::int64_t>(cells.size());
  return Xy{floor_div(sx, n), floor_div(sy, n)};
}

// The index refers to the order of cells(target_set), which card_pick_points reads again, so the
// selection must not change between the two calls.
std::optional<std::size_t> card_pick_near(const State& st, const people::State& people_state, const sim::world::World& w) {
  if (!card_live(st)) return std::nullopt;
  const std::vector<Xy> c = cells(st.ord.job_card->target_set);
  std::optional<Xy> from;
  if (const std::optional<Id> lt = people::card_lt(people_state, w))
    if (const auto pos = obj_pos(w, *lt)) from = Xy{pos->first, pos->second};
  return nearest_cell(c, from);
}

std::optional<PickPoints> card_pick_points(Organiser& o, std::size_t index) {
  if (!card_live(o.orders)) return std::nullopt;
  const CardSel& card = *o.orders.ord.job_card;
  const std::vector<Xy> c = cells(card.target_set);
  if (c.empty()) return std::nullopt;
  const auto [cx, cy] = c[std::min(index, c.size() - 1)];
  const bool drag = card.mode == 2 || card.mode == 3 || card.mode == 5;
  if (RoofView* r = o.orders.roof_view ? &*o.orders.roof_view : nullptr) {
    r->drag_pending = false;
    const auto scroll = [&](std::int64_t want, std::int64_t extent, std::int64_t side) {
      const std::int64_t lo = -std::int64_t{ROOF_TILE_PX} * r->margin;
      const std::int64_t hi = (extent + r->margin) * ROOF_TILE_PX - side;
      // When the extent with its margins is smaller than the view, hi falls below lo. std::clamp
      // is undefined for such bounds, so lo is taken directly.
      return trunc32(hi < lo ? lo : std::clamp(want, lo, hi));
    };
    r->scroll_x = scroll(std::int64_t{cx} * ROOF_TILE_PX + 10 - r->w / 2, r->extent_w, r->w);
    r->scroll_y = scroll(std::int64_t{cy} * ROOF_TILE_PX + 10 - r->h / 2, r->extent_h, r->h);
    const std::int32_t px = trunc32(std::int64_t{cx} * ROOF_TILE_PX + r->x - r->scroll_x + 10);
    const std::int32_t py = trunc32(std::int64_t{cy} * ROOF_TILE_PX + r->y - r->scroll_y + 7);
    // A drag mode releases one roof tile further right and down, so press and release fall on
    // different tiles.
    return PickPoints{px, py, drag ? px + ROOF_TILE_PX : px, drag ? py + ROOF_TILE_PX : py};
  }
  const bool maps = o.page == Page::Maps;
  std::optional<views::plan::View>& slot = maps ? o.pages.map_view : o.orders.lt_panel;
  if (!slot) return std::nullopt;
  const std::int32_t bx = (sim::world::block_of(cx)) * BLOCK_PX + BLOCK_PX / 2, by = (sim::world::block_of(cy)) * BLOCK_PX + BLOCK_PX / 2;
  // The scroll is written to the stored view, so a later click is converted with the same offsets.
  // Unscaled, the point comes out at the view's middle.
  slot->off_x = bx - slot->w / 2;
  slot->off_y = by - slot->h / 2;
  const views::plan::View v = maps && o.scaled ? small(*slot) : *slot;
  const std::int32_t px = trunc32(std::int64_t{bx} + v.x - v.off_x), py = trunc32(std::int64_t{by} + v.y - v.off_y);
  return PickPoints{px, py, px, py};
}

// Kind 1 passes through as it is; kind 0 is a point, widened to the whole block around it and
// moved to screen position. Other kinds draw nothing.
std::optional<views::plan::Pick> pick_rect(const views::plan::Pick& pick, const views::plan::View& v) {
  if (pick.kind == 1) return pick;
  if (pick.kind != 0) return std::nullopt;
  views::plan::Pick r;
  r.kind = 1;
  r.a = trunc32(std::int64_t{floor_div(pick.a, BLOCK_PX)} * BLOCK_PX + v.x - v.off_x);
  r.b = trunc32(std::int64_t{floor_div(pick.b, BLOCK_PX)} * BLOCK_PX + v.y - v.off_y);
  r.c = r.d = BLOCK_PX;
  return r;
}

void plan_pick_draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session&, std::int32_t mode) {
  const std::optional<views::plan::View>& view = mode == 1 ? o.pages.map_view : o.money.acc_view;
  if (!view || !o.pages.plan_pick) return;
  if (const std::optional<views::plan::Pick> r = pick_rect(*o.pages.plan_pick, *view)) r->draw(f, art, *view);
}

void plan_zoom(Organiser& o, session::Session& s, std::pair<std::int32_t, std::int32_t> fine, bool on_maps) {
  std::optional<views::plan::View>& view = on_maps             ? o.pages.map_view
                                           : o.orders.lt_panel ? o.orders.lt_panel
                                                               : o.money.acc_view;
  if (!view) return;
  // The maps page stores its centre pixel times 480 / 32, which is 15: pixel 100 becomes 1500, and
  // dividing by 15 gives 100 again.
  view->centre(fine.first / 15, fine.second / 15, s.world);
  // The maps page remembers its centre in fine units.
  if (on_maps)
    o.pages.map_centre = {trunc32((std::int64_t{view->off_x} + view->w / 2) * 480 >> 5),
                          trunc32((std::int64_t{view->off_y} + view->h / 2) * 480 >> 5)};
}

}  // namespace game::organiser::orders
