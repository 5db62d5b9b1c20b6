/*
 * Decides who takes a click on the city plan or the rooftop form. map_click offers the point in a
 * fixed order to zoom, the lawyer's area card, the order card, the pick mark and last the
 * recentring, and the first taker ends it. roof_click starts an area drag and notes its purpose in
 * reports.roof_area for the later release, then passes the same point to the roof, which may open
 * a building window or leave a pending drag. Overlay buttons change overlay_bits, and the
 * lieutenant bit among them lets overlay_release paint the dragged blocks.
 */
#include "game/organiser/base/maps/clicks.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/gfx/frame.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/overlays.hpp"
#include "game/views/street/balloons.hpp"
#include "game/windows/building.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::maps {

namespace {

using views::plan::View;

// The bit of overlay_bits that must be set before a drag can paint a lieutenant's area.
constexpr std::uint32_t LT_OVERLAY = 0x8;

bool on(const Organiser& o, Page p) { return o.page == p || (o.page == Page::Maps && o.map_return_page == p); }

// The lawyer's area card is being set up on his page (or the maps page
// entered from it).
bool law_area(const Organiser& o) {
  const auto& c = o.money.law_card;
  return on(o, Page::Lawyer) && c && c->kind == 26 && c->mode == 0;
}

// A layout point as drawn: four fifths in the 640 layout.
Xy to_frame(const Organiser& o, Xy p) {
  if (!o.scaled) return p;
  return {static_cast<std::int32_t>(gfx::scale_down(p.first)), static_cast<std::int32_t>(gfx::scale_down(p.second))};
}

// These modes mark by dragging; roof_click gives modes 1, 4 and 6 single tile presses instead.
bool area_mode(std::uint8_t m) { return m == 2 || m == 3 || m == 5; }
// The orders panel is open on a new order whose card marks an area.
bool card_area(const orders::State& st) {
  return orders::is_new(st) && st.ord.job_card && area_mode(st.ord.job_card->mode);
}

// Restarts the rooftop form's area drag at the point for `purpose`.
void restart_area(reports::State& st, views::rooftop::Roof& r, std::int32_t x, std::int32_t y, std::uint8_t purpose) {
  // Cleared first so that the drag begins at this point and does not stretch an earlier rectangle.
  r.area.active = 0;
  r.area_drag(x, y);
  st.roof_area = purpose;
  // area_drag can leave the area inactive; map_drag is raised only when a drag really began.
  if (r.area.active) st.map_drag = true;
}

}  // namespace

void map_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y) {
  std::tie(x, y) = to_frame(o, {x, y});
  // Taken before any branch, so a press cannot be left over for a later click.
  std::optional<Xy> press = std::exchange(o.lt_map.press_at, std::nullopt);
  if (press) press = to_frame(o, *press);
  const std::optional<View> v = drawn_plan(o, true);
  // Zoom lasts for one click and is spent even when no plan is drawn. A plan pixel is 15 fine
  // units: with the view at x 100 scrolled by 40, a click at 160 gives (160 + 40 - 100) * 15 =
  // 1500.
  if (std::exchange(o.reports.zoom, false)) {
    if (v) orders::plan_zoom(o, s, {(x + v->off_x - v->x) * 15, (y + v->off_y - v->y) * 15}, true);
    return;
  }
  if (law_area(o)) {
    money::law_plan_click(o, s, x, y, press, true);
    return;
  }
  if (orders::card_plan_click(o, s, x, y, press, true)) return;
  views::plan::Point p;
  if (!v || !v->to_plan(x, y, p)) return;
  // A pick of kind 2 is not moved; the click goes on to the recentring below.
  if (o.pages.plan_pick && o.pages.plan_pick->kind != 2) {
    // The pick tool's mark moves to the clicked block.
    views::plan::Pick k;
    k.kind = 0, k.a = p.x, k.b = p.y;
    o.pages.plan_pick = k;
    return;
  }
  // The stored view is moved, because v is only a copy with its rectangle fitted to the frame.
  if (o.fan && o.pages.map_view) {
    o.pages.map_view->centre(p.x, p.y, s.world);
    const View& m = *o.pages.map_view;
    // The centre is saved in fine units, 480 / 32 = 15 to a plan pixel: offset 40 and width 320
    // give 200, saved as 3000. The sum and product are 64-bit so that they cannot overflow before
    // the shift.
    o.pages.map_centre = {static_cast<std::int32_t>((std::int64_t{m.off_x} + m.w / 2) * 480 >> 5),
                          static_cast<std::int32_t>((std::int64_t{m.off_y} + m.h / 2) * 480 >> 5)};
  }
}

void overlay_press(Organiser& o, session::Session& s, std::uint8_t button, bool) {
  if (button >= std::size(OVERLAY_OF_BUTTON)) return;
  const std::uint32_t before = o.overlay_bits;
  o.overlay_bits = views::plan::toggle(before, OVERLAY_OF_BUTTON[button]);
  // Only a change from clear to set asks for the list and puts the selection back to 0; other
  // buttons leave the chosen lieutenant alone.
  if (!(before & LT_OVERLAY) && (o.overlay_bits & LT_OVERLAY)) {
    o.windows.lt_list_wanted = true;
    views::plan::set_lieutenant(s.plan_switches, 0);
  }
}

bool overlay_release(Organiser& o, session::Session& s) {
  // The drag is taken whatever follows. True means the release belonged to it, even if nothing
  // gets painted.
  const std::optional<OverlayDrag> d = std::exchange(o.lt_map.overlay_drag, std::nullopt);
  if (!d) return false;
  if (!(o.overlay_bits & LT_OVERLAY)) return true;
  const std::optional<std::uint32_t> lt = views::plan::selected_lieutenant(s.world, s.plan_switches);
  const std::optional<View> v = drawn_plan(o, d->pg);
  // A view narrower or lower than one pixel would give the clamps below an upper bound under the
  // lower one, which std::clamp does not allow.
  if (!lt || !v || v->w < 1 || v->h < 1) return true;
  // Both ends kept inside the panel, in 32-pixel blocks.
  const auto cell = [&](Xy p) {
    p = to_frame(o, p);
    p.first = std::clamp(p.first, v->x, v->x + v->w - 1);
    p.second = std::clamp(p.second, v->y, v->y + v->h - 1);
    return orders::block_cell(*v, p.first, p.second);
  };
  const Xy a = cell({d->x, d->y}), b = cell(o.scale_point(o.mouse.first, o.mouse.second));
  // The drag may run in any direction: cells (5, 7) and (2, 9) paint columns 2 to 5 and rows 7 to
  // 9.
  views::plan::paint_area(s.world, *lt, std::min(a.first, b.first), std::min(a.second, b.second),
                          std::max(a.first, b.first), std::max(a.second, b.second));
  return true;
}

void plan_pick_toggle(Organiser& o, bool on_maps) {
  std::optional<views::plan::Pick>& pick = o.pages.plan_pick;
  // An existing mark is switched off; a pick of kind 2 does not count as one and is replaced by a
  // new mark.
  if (pick && pick->kind != 2) {
    pick.reset();
    return;
  }
  const std::optional<View> v = drawn_plan(o, on_maps);
  if (!v) return;
  views::plan::Pick k;
  k.kind = 0;
  // The new mark starts in the middle of the visible plan: offset 100 and width 300 put it at 250.
  k.a = static_cast<std::int32_t>(std::int64_t{v->off_x} + v->w / 2);
  k.b = static_cast<std::int32_t>(std::int64_t{v->off_y} + v->h / 2);
  pick = k;
}

void roof_click(Organiser& o, session::Session& s, std::int32_t x, std::int32_t y) {
  const std::uint64_t now = views::street::now_ms();
  // The double-click flag is used up here even when there is no roof to press.
  const bool dbl = std::exchange(o.lt_map.dbl, false);
  views::rooftop::Roof* r = o.lt_map.roof ? &*o.lt_map.roof : nullptr;
  sim::world::World& w = s.world;
  if (law_area(o)) {
    if (r) restart_area(o.reports, *r, x, y, 1);
  } else {
    // Noted before the press below, which may change the card.
    const bool card_before = card_area(o.orders);
    orders::CardSel* card = o.orders.ord.job_card ? &*o.orders.ord.job_card : nullptr;
    if (r && orders::is_new(o.orders) && card) {
      const auto [tx, ty] = r->select_tile_at(x, y);
      if (card->mode == 1 || card->mode == 4) {
        if (card->roof_press(w, tx, ty)) card->changed_with_quote(s, false);
      } else if (card->mode == 6) {
        if (card->roof_press6(tx, ty)) card->biz_changed(s);
      }
    } else if (r && orders::is_new(o.orders) && o.page == Page::Lieutenants && !(o.orders.ord.kind >= 5 && o.orders.ord.kind <= 14)) {
      // Truncated, with the press's two-pixel bias.
      const std::int64_t px = std::int64_t{x} - r->view_x + r->origin_x, py = std::int64_t{y} - r->view_y + r->origin_y + 2;
      // A tile is 20 pixels here, so px 50 picks tile 2. The division rounds toward zero, so px -5
      // picks tile 0, where the hover code would give -1.
      orders::picked(o.orders, s.world, static_cast<std::int32_t>(px / 20), static_cast<std::int32_t>(py / 20), false, 0);
    }
    // faults.gu5 selects whether the card's state before or after the press decides on an area
    // drag.
    const bool cards = o.faults.gu5 ? card_before : card_area(o.orders);
    const bool lieutenant = (o.overlay_bits & LT_OVERLAY) && views::plan::selected_lieutenant(w, s.plan_switches);
    // A card that marks an area goes before the lieutenant overlay when both apply.
    if (r && (lieutenant || cards)) restart_area(o.reports, *r, x, y, cards ? 2 : 0);
  }
  if (!r) return;
  const views::rooftop::Roof::Press p = r->press(w, x, y, dbl, now);
  // Tag 1 opens a building window, which ends any pending roof drag; tag 2 stores a new pending
  // drag with its starting point. Other tags leave both as they were.
  if (p.tag == 1) {
    o.lt_map.pending.reset();
    o.windows.building = windows::building_win::BuildingWin::open(w, p.a, p.b);
    if (o.windows.building) {
      o.windows.building->in_organiser = true;
      o.windows.building->small_portraits = o.small_faces;
    }
  } else if (p.tag == 2) {
    o.lt_map.pending = RoofDrag{x, y, p.a, p.b};
  }
}

void roof_centre_hq(Organiser& o, session::Session& s) {
  if (!o.lt_map.roof) return;
  const sim::world::World& w = s.world;
  // A block is 480 fine units, so 240 per block is half the city: 10 blocks wide gives 2400. It
  // stands unless the player's gang has a headquarters.
  Xy at{static_cast<std::int32_t>(w.city_width() * 240), static_cast<std::int32_t>(w.city_height() * 240)};
  const std::uint32_t slot = compose::player_slot(w);
  if (compose::holds_gang(w, slot)) {
    const auto& hq = sim::week::gang_data(w, slot).pos_2d0;
    // A tile is 96 fine units and 48 reaches its middle: tile 3 gives 336. A negative x keeps the
    // city's middle.
    if (hq.x >= 0) at = {hq.x * 96 + 48, hq.y * 96 + 48};
  }
  o.lt_map.pending.reset();
  o.lt_map.roof->centre_on(at.first, at.second, 1, views::street::now_ms());
}

}  // namespace game::organiser::maps
