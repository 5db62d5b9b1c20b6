/*
 * Draws the small city map panel and sets up the organiser's state when the accountant page is
 * entered. map_panel works out a scroll once, keeps it in o.money.acc_view, and on each draw
 * writes the view's middle back to o.pages.map_centre, from which a new scroll is made if the view
 * has been dropped. Along with the pictures it pushes the panel's buttons into o.buttons, each
 * carrying an AccBtn and, for the two groups, an index. acc_entry decides which parts of an
 * earlier visit stay, and reads the old values before it overwrites them.
 */
#include "game/organiser/money/accountant_map.hpp"

#include <algorithm>

#include "formats/save/objects/person_staff.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/plan.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace {

using accountant::AccBtn;
namespace person = formats::save::objects::person;

// The overlay bit of buttons 0 to 8.
constexpr std::array<std::uint8_t, 9> OVERLAY_BIT = {11, 3, 5, 4, 7, 9, 8, 10, 6};

// The AccBtn travels in the button's first value and `v` in its second, where the press handler
// reads them back as b.a and b.b.
Btn acc(AccBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Acc, b, v); }

// Scales a 640 layout coordinate by 5/4, rounded up: 8 gives 10, and 10 gives 13 (12.5 rounded
// up).
std::int32_t up(std::int64_t v) { return gfx::wrap32((v * 5 + 3) >> 2); }

// Whether the page, or the maps page opened from it, is `p`.
bool on(const Organiser& o, Page p) { return o.page == p || (o.page == Page::Maps && o.map_return_page == p); }

}  // namespace

// Bits 11 and 3 set (0x808) light buttons 0 and 1. There are nine bits for ten states, so the
// tenth state stays 0 whatever the bits are.
std::array<std::uint8_t, 10> overlay_states(std::uint32_t bits, bool grey_second) {
  std::array<std::uint8_t, 10> out{};
  for (std::size_t i = 0; i < OVERLAY_BIT.size(); ++i) out[i] = (bits >> OVERLAY_BIT[i]) & 1u;
  if (grey_second) out[1] = 2;
  return out;
}

// The result is the plan pixel at the view's near edge, and it may be negative. With a plan of
// 2000 in a view of 400, edge is 6 * 32 = 192, so the scroll is held between -224 and 1824;
// centring on pixel 1000 gives 800, and centring on 0 gives -200.
std::int32_t first_scroll(std::int32_t plan, std::int32_t view, std::int32_t at) {
  // A plan no longer than the view is centred and `at` is ignored: 320 in 400 gives -40. This
  // return also leaves only plans longer than the view to the clamp, whose lower bound must not
  // pass its upper one.
  if (plan - view <= 0) return (plan - view) / 2;
  const std::int32_t edge = (view / 64) * 32;
  return std::clamp(at - view / 2, -edge - 32, plan - view + edge + 32);
}

// Without the art or the records nothing is drawn, no button is pushed and acc_map_drawn is left
// as it was.
void acc_map(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const AccPage* p = page_recs();
  if (oa && p) map_panel(o, f, art, *oa, *p, s);
}

void map_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const AccPage& p,
               session::Session& s) {
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  const bool small = f.scaled640;
  const std::array<std::int32_t, 4>& r = small ? p.map640 : p.map800;
  // The organiser's origin is added in the 800 layout only; the 640 rectangle is used as it
  // stands.
  const std::int32_t x = small ? r[0] : gfx::wrap32(std::int64_t{r[0]} + ox);
  const std::int32_t y = small ? r[1] : gfx::wrap32(std::int64_t{r[1]} + oy);
  const std::int32_t vw = r[2], vh = r[3];
  auto& centre = o.pages.map_centre;
  if (!centre) {
    // First choice is the middle of the tile in the gang's pos_2d0, a tile being 96 units: x = 10
    // gives 1008. Without a gang or with a negative x it is the middle of the city, half of 480
    // units for each unit of city width and height.
    const std::uint32_t slot = compose::player_slot(w);
    const auto* hq = compose::holds_gang(w, slot) ? &sim::week::gang_data(w, slot).pos_2d0 : nullptr;
    if (hq && hq->x >= 0)
      centre = {hq->x * 96 + 48, hq->y * 96 + 48};
    else
      centre = {static_cast<std::int32_t>(w.city_width() * 240), static_cast<std::int32_t>(w.city_height() * 240)};
  }
  auto& view = o.money.acc_view;
  if (!view) {
    // Made only while no view is kept, so later draws do not undo the player's scrolling. The plan
    // has 32 pixels for each 480 units of the centre, so 1008 becomes pixel 67.
    views::plan::View v;
    v.off_x = first_scroll(static_cast<std::int32_t>(w.city_width() * 32), vw,
                           static_cast<std::int32_t>(std::int64_t{centre->first} * 32 / 480));
    v.off_y = first_scroll(static_cast<std::int32_t>(w.city_height() * 32), vh,
                           static_cast<std::int32_t>(std::int64_t{centre->second} * 32 / 480));
    // A scroll that belongs to a map pick takes precedence over the one worked out from the
    // centre.
    if (const std::optional<views::plan::View> picked = maps::picked_scroll(o.orders, o.lt_map, o.page)) {
      v.off_x = picked->off_x;
      v.off_y = picked->off_y;
    }
    view = v;
  }
  // Place and size are renewed on each draw, since the layout or the origin may have changed; only
  // the offsets carry over.
  view->x = x, view->y = y, view->w = vw, view->h = vh;
  {
    // The guard lives for this block only, so the plan, the pick and the labels are drawn under it
    // while the panel's frame and buttons are not.
    gfx::Scaled640 flat(f, false);
    const std::optional<views::plan::Layers> layers = maps::map_layers(o, w);
    views::plan::draw_all(f, art, w, *view, o.overlay_bits, s.plan_switches, layers && !layers->empty() ? &*layers : nullptr,
                          std::nullopt, {});
    orders::plan_pick_draw(o, f, art, s, 0);
    maps::plan_label_draw(o, f, art, w, 0);
  }
  // The panel's frame art is drawn over the plan and clipped to the view rectangle; the earlier
  // clip is put back afterwards.
  const gfx::Clip before = f.clip;
  // The view rectangle is in frame coordinates in both layouts.
  f.clip_px(x, y, std::int64_t{x} + vw, std::int64_t{y} + vh);
  oa.draw_keyed(f, 1, 0, 0, gfx::wrap32(std::int64_t{ox} + 55), gfx::wrap32(std::int64_t{oy} + 48), oa.colours);
  f.clip = before;
  // The reverse of the first scroll: offset 800 in a view 400 wide has its middle at pixel 1000,
  // which gives 15000 units, and 15000 * 32 / 480 is 1000 again.
  centre = {static_cast<std::int32_t>((std::int64_t{view->off_x} + vw / 2) * 480 >> 5),
            static_cast<std::int32_t>((std::int64_t{view->off_y} + vh / 2) * 480 >> 5)};
  o.acc_map_drawn = true;
  f.clip_all();
  if (small) {
    // Both edges are scaled and then subtracted. Scaling the width by itself could round
    // differently and leave the button's far edge a pixel away from the scaled view edge.
    const std::int32_t cx = up(x), cy = up(y);
    o.buttons.push_back({cx, cy, up(std::int64_t{x} + vw) - cx, up(std::int64_t{y} + vh) - cy, acc(AccBtn::MapClick)});
  } else {
    o.buttons.push_back({x, y, vw, vh, acc(AccBtn::MapClick)});
  }
  // The second tool is shown pressed while a plan pick of a kind other than 2 is under way.
  const bool picking = o.pages.plan_pick && o.pages.plan_pick->kind != 2;
  const std::array<std::uint8_t, 3> tools = {1, static_cast<std::uint8_t>(picking ? 1 : 0), 0};
  const std::vector<gfx::Rect> tool_rects = org_rec::draw_group(f, oa, p.map_tools, tools, ox, oy);
  for (std::size_t i = 0; i < tool_rects.size(); ++i) {
    const gfx::Rect& t = tool_rects[i];
    o.buttons.push_back({t.x, t.y, t.w, t.h, acc(AccBtn::MapTool, static_cast<std::int64_t>(i))});
  }
  std::array<std::uint8_t, 10> states = overlay_states(o.overlay_bits, false);
  // The second overlay is locked when the gang has no lieutenants, when the lawyer's or
  // accountant's card is in setup on his page or on the maps page opened from it, or when a new
  // order is open on the job card. That last case does not count on a maps page opened from the
  // accountant or the lawyer.
  const bool locked = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LIEUTENANTS_A).empty() ||
                      (on(o, Page::Lawyer) && orders::card_in_setup(o.orders, o.money, Page::Lawyer)) ||
                      (on(o, Page::Accountant) && orders::card_in_setup(o.orders, o.money, Page::Accountant)) ||
                      (o.orders.card_open && orders::new_order_open(o.orders) &&
                       !(o.page == Page::Maps &&
                         (o.map_return_page == Page::Accountant || o.map_return_page == Page::Lawyer)));
  // An overlay that is already on keeps its lit picture while locked; the loop below still gives
  // it no button, so it cannot be switched off until the lock ends.
  if (locked && states[1] != 1) states[1] = 2;
  const std::vector<gfx::Rect> over = org_rec::draw_group(f, oa, p.map_overlays, states, ox, oy);
  for (std::size_t i = 0; i < over.size() && i < states.size(); ++i) {
    if (states[i] == 2 || (i == 1 && locked)) continue;
    const gfx::Rect& t = over[i];
    o.buttons.push_back({t.x, t.y, t.w, t.h, acc(AccBtn::MapOverlay, static_cast<std::int64_t>(i))});
  }
  const gfx::Rect e = org_rec::draw_btn(f, oa, p.map_expand, 0, ox, oy);
  o.buttons.push_back({e.x, e.y, e.w, e.h, acc(AccBtn::MapExpand)});
}

void acc_entry(Organiser& o, session::Session& s, bool keep, std::uint8_t panel) {
  const sim::world::World& w = s.world;
  const std::optional<std::uint32_t> acc = accountant(w);
  const bool held = acc && acc_out(w, *acc);
  // Taken now because staff_tab is set to 0 below, and the kept audit card needs its old tab back.
  const std::optional<std::uint8_t> tab = o.money.staff_tab;
  const bool card = keep && o.money.audit_card.has_value();
  // Stays true without an accountant or while he is held. Otherwise a kept card or a lieutenant in
  // the gang is enough, and only failing both are the audit targets asked for.
  bool refused = true;
  if (acc && !held) {
    if (card || !compose::list_of(w, compose::gang_object(w), sim::world::link_names::LIEUTENANTS_A).empty())
      refused = false;
    else
      refused = !audit_targets(o.orders, s);
  }
  o.money.orders_view = false;
  o.money.tab_panel = true;
  o.money.staff_tab = 0;
  // A fresh entry closes the page's windows, drops the audit and the payroll choice, and takes the
  // picture frame from the accountant's week_time; without an accountant the frame is 0.
  if (!keep) {
    o.money.tax_open = o.money.audit_open = o.money.acc_pay = false;
    o.money.acc_side = 7;
    o.money.sheet.reset();
    audit_drop(o.money);
    o.money.payroll.reset();
    std::uint8_t frame = 0;
    if (acc && w.obj(*acc).cls == sim::world::object::Class::Accountant)
      if (const auto* a = w.obj(*acc).data.part<person::Type1A>()) frame = rank_of_time(static_cast<std::int32_t>(a->week_time));
    o.money.acc_frame = frame;
  } else {
    o.money.acc_side = !acc && o.faults.gu22 ? 7 : panel;
  }
  // The kept card goes before the kept memo: it brings back the orders view with the tab that was
  // open, while the memo brings it back with no tab.
  if (card && acc && !held) {
    o.money.orders_view = true;
    o.money.staff_tab = tab;
  } else if (const std::optional<reports::RepUi>& kept = o.reports.acc_memo;
             kept && kept->mode == 1 && acc && !held && !refused) {
    // The view kept when the page was left: its orders mode, as the orders
    // button gives it.
    o.money.orders_view = true;
    o.money.tab_panel = false;
    o.money.staff_tab.reset();
  }
  o.money.acc_refused = refused;
  // Comes after the branches above because they decide orders_view. The branch with a kept card
  // fails the audit_card test, so this shows a queued audit only for a view restored from the
  // memo.
  if (acc && o.money.orders_view && !o.money.audit_card && !sim::plans::staff_jobs::accountant_queue(w, *acc).empty())
    audit_view(o.money, s, o.money.audit_pos);
}

}  // namespace game::organiser::money
