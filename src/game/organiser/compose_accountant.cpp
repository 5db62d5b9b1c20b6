// The accountant, lawyer and maps pages.
#include <algorithm>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/maps/maps_page.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/accountant.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/orders/card_panels.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/orders/map_pick.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/pages/small_view.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/session/session.hpp"
#include "sim/week/access.hpp"

namespace game::organiser {

namespace {

using compose::Id;
using sim::world::object::Class;

}  // namespace

// Without a gang the list is empty, so the plain accountant page prints no money text at all. The
// empty string among the lines keeps a blank row between the cash and the week's figures.
std::vector<std::string> compose::money_lines(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  if (!compose::holds_gang(w, slot)) return {};
  const auto& g = sim::week::gang_data(w, slot);
  // The amounts pass through unsigned 32-bit values and are turned back to signed here, so a debt
  // prints as one: 0xFFFFFF9C comes out as -100 and not as 4294967196.
  auto v = [](std::uint32_t x) { return static_cast<std::int32_t>(x); };
  return {
      base::cat("Cash (+0x514): $", v(g.cash)),
      "",
      base::cat("Legal income (+0x4F0): $", v(g.legal_income)),
      base::cat("Illegal income (+0x4F4): $", v(g.illegal_income)),
      base::cat("Other income (+0x4F8): $", v(g.other_income)),
      base::cat("Wages (+0x4FC): $", v(g.wages)),
      base::cat("Expense E (+0x500): $", v(g.f_500)),
      base::cat("Expense F (+0x504): $", v(g.f_504)),
      base::cat("Expense G (+0x508): $", v(g.f_508)),
      base::cat("Tax due (+0x50C): $", v(g.tax)),
      base::cat("Tax paid (+0x510): $", v(g.tax_paid)),
      base::cat("Allowance (+0x518): $", v(g.allowance)),
      base::cat("Gang size (+0x528): ", v(g.size)),
  };
}

namespace {

// The staff card's state: the accountant's evade-tax switch, 2 for others.
std::int32_t card_state(const sim::world::World& w, Id person) {
  // Returns 1 when the accountant's keeps_cut is set and 0 when it is clear. An accountant whose
  // record part is absent also gives 0, since the pointer is tested first.
  const auto& o = w.obj(person);
  if (o.cls != Class::Accountant) return 2;
  const auto* a = o.data.part<formats::save::objects::person::Type1A>();
  return a && a->keeps_cut != 0 ? 1 : 0;
}

// The sprite's rectangle at (x, y), or 30 by 30 there when it is missing.
gfx::Rect sprite_rect(const org_art::OrgArt& oa, std::uint8_t sheet, std::uint16_t index, std::int32_t x,
                      std::int32_t y) {
  // The sprite's own offsets are added, so the click area follows the picture and not the bare
  // anchor point. The fallback size keeps a button usable when its sprite is absent.
  if (const formats::spr::Sprite* s = oa.find(sheet, index))
    return {x + s->x_offset, y + s->y_offset, s->width, s->height};
  return {x, y, 30, 30};
}

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The overlay bit of overlay button k; button 9 has none.
constexpr std::array<std::uint32_t, 10> OVERLAY_BITS = {0x800, 0x8, 0x20, 0x10, 0x80, 0x200, 0x100, 0x400, 0x40, 0};
// Small shift of each overlay button to the right of the column's x. Button 0 stands at 747 + 4 =
// 751 and button 3 at 747 + 3 = 750.
constexpr std::array<std::int32_t, 10> OVERLAY_DX = {4, 4, 4, 3, 3, 3, 3, 3, 3, 3};

}  // namespace

// Chooses between a plain text page, when the art or the page records are missing, and the full
// page, where the chosen side tab decides what fills the right half. Windows and cards are drawn
// after that panel so that they end up over it.
void money::AccountantPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  const std::vector<std::string> lines = compose::money_lines(w);
  const auto acc_list = compose::list_of(w, compose::gang_object(w), sim::world::link_names::ACCOUNTANT);
  const Id acc_id = acc_list.empty() ? 0 : acc_list.front();
  const bool has_acc = !acc_list.empty();
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const bool staff_recs = o.installed.records().accountant_card() != nullptr;
  const auto& pb = o.page_box;
  // Drawing the card also makes the accountant the chosen person, on every draw, so a choice made
  // on another page does not survive here.
  auto card = [&](Id a) {
    o.people.chosen = a;
    money::staff_card(o, f, art, s, a, card_state(w, a));
  };

  if (!oa || !money::page_recs()) {
    std::int32_t y = pb[1];
    // The card's records can be present while the page's are not. The card is then still drawn,
    // and the money text starts 205 below the origin to clear it, not at the top of the page box.
    if (staff_recs && oa && has_acc) {
      card(acc_id);
      y = o.origin.second + 205;
    }
    for (const std::string& l : lines) {
      f.text(art, pb[0], y, l);
      y += 14;
    }
    // Chosen is set again because the card above may have been skipped, and the details must be
    // about the accountant.
    if (has_acc) {
      o.people.chosen = acc_id;
      people::details(o, f, art, s, pb[3], pb[1]);
    } else {
      f.text(art, pb[3], pb[1], "No accountant (hire one on the Recruit page).");
    }
    money::acc_panel(o, f, art, s);
    orders::clip_draw(o, f, art);
    return;
  }

  if (has_acc && staff_recs)
    card(acc_id);
  else
    money::blank_card_draw(o, f);
  // The first draw with no side tab chosen goes through acc_entry. The value_or(0) below covers
  // the case where the tab is still unset afterwards, and 0 leads to the map.
  if (!o.money.acc_side) money::acc_entry(o, s, false, 0);
  const std::uint8_t tab = o.money.acc_side.value_or(0);
  if (tab == 4)
    maps::roof_page(o, f, art, s, 0);
  else if (tab == 7)
    money::acc_finance(o, f, art, s);
  else
    money::acc_map(o, f, art, s);
  money::acc_panel(o, f, art, s);
  // The tax window needs both its open flag and an accountant; the audit window below depends on
  // its flag alone.
  if (has_acc && o.money.tax_open) money::tax_window_draw(o, f, art, s);
  if (o.money.audit_open) money::audit_window_draw(o, f, art, s);
  if (has_acc) money::officer_draw(o, f, art, s);
  orders::clip_draw(o, f, art);
  money::audit_card_draw(o, f, art, s, false);
  // Drawn last, over everything else, and only while a pay edit is open that also belongs to this
  // page.
  if (o.people.pay && o.money.acc_pay) money::pay_editor_draw(o, f, s);
}

// The enlarged roof view takes the whole page and returns early, so the plan, the two button
// columns and the close button are not set up in that case.
void maps::MapsPage::draw(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const sim::world::World& w = s.world;
  auto& pg = o.pages;
  if (pg.roof_large) {
    maps::roof_page(o, f, art, s, 1);
    orders::spread_card(o, f, art, s);
    return;
  }
  const auto [ox, oy] = o.origin;
  if (!pg.map_centre) {
    const std::uint32_t slot = compose::player_slot(w);
    // Null when the player holds no gang; the check must come first because gang_data is read for
    // that slot.
    const auto* hq = compose::holds_gang(w, slot) ? &sim::week::gang_data(w, slot).pos_2d0 : nullptr;
    // The centre is chosen once and then kept. A tile is 96 units wide and 48 reaches its middle,
    // so tile 10 gives 1008. A negative x means no place is set, and the middle of the city is
    // used: a city cell is 480 units, hence 240 for each cell of width.
    if (hq && hq->x >= 0)
      pg.map_centre = {hq->x * 96 + 48, hq->y * 96 + 48};
    else
      pg.map_centre = {w.city_width() * 240, w.city_height() * 240};
  }
  // The view is built once, so its offsets last between draws. Its place on the page is refreshed
  // each time from the origin.
  if (!pg.map_view) pg.map_view = compose::maps_view(*pg.map_centre, w.city_width() * 32, w.city_height() * 32);
  pg.map_view->x = ox + 56;
  pg.map_view->y = oy + 51;
  const views::plan::View& v = *pg.map_view;

  const std::optional<views::plan::Layers> layers = maps::map_layers(o, w);
  // Points into the local optional above, which must outlive both drawing branches.
  const views::plan::Layers* lp = layers ? &*layers : nullptr;
  // The small view is already in pixels of the 640 surface, so the frame's own scaling is switched
  // off around the plan, or it would be shrunk twice. It must be on again before the columns are
  // drawn, as they use layout units.
  if (o.scaled) {
    views::plan::View small = v;
    const pages::ViewRect r = pages::small_view({v.x, v.y, v.w, v.h, 0});
    small.x = r.x, small.y = r.y, small.w = r.w, small.h = r.h;
    f.scaled640 = false;
    views::plan::draw_all(f, art, w, small, o.overlay_bits, s.plan_switches, lp, std::nullopt, {});
    maps::plan_label_draw(o, f, art, w, 1);
    f.scaled640 = true;
  } else {
    views::plan::draw_all(f, art, w, v, o.overlay_bits, s.plan_switches, lp, std::nullopt, {});
    orders::plan_pick_draw(o, f, art, s, 1);
    maps::plan_label_draw(o, f, art, w, 1);
  }
  o.maps_drawn = true;
  // The plan ends at ox + 56 + 689 = ox + 745 and the columns start just right of it, so a clip
  // left over from the plan would hide them.
  f.clip_all();
  o.buttons.push_back({v.x, v.y, v.w, v.h, Btn::pg({pages::PgBtn::Kind::MapClick, 0})});

  const org_art::OrgArt* oa = o.installed.org_art(o);
  auto sprite = [&](std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y) {
    if (oa) oa->draw(f, sheet, index, x, y);
  };
  auto rect = [&](std::uint8_t sheet, std::uint16_t index, std::int32_t x, std::int32_t y) {
    return oa ? sprite_rect(*oa, sheet, index, x, y) : gfx::Rect{x, y, 30, 30};
  };
  const org_rec::ByPlace* places = oa ? o.installed.records().by_place() : nullptr;
  auto tips = [&](const std::optional<org_rec::Group>& g, const std::vector<gfx::Rect>& rects) {
    if (oa && g) org_rec::tip_group(f, *oa, *g, rects, ox, oy);
  };
  // The tool column.
  sprite(4, 0, ox + 746, oy + 52);
  // Tool button 1 is lit for a plan pick of a kind other than 2. Button 0 is lit on every draw and
  // button 2 on none, yet all three take clicks.
  const bool picked = pg.plan_pick && pg.plan_pick->kind != 2;
  std::vector<gfx::Rect> rects;
  for (std::int32_t k = 0; k < 3; ++k) {
    const std::int32_t x = ox + 750, y = oy + 62 + 36 * k;
    const auto index = static_cast<std::uint16_t>(k + 1);
    if (k == 0 || (k == 1 && picked)) sprite(4, index, x, y);
    rects.push_back(rect(4, index, x, y));
    push(o, rects.back(), Btn::pg({pages::PgBtn::Kind::MapTool, k}));
  }
  tips(places ? places->group(4, 0, 746, 52) : std::nullopt, rects);
  // The overlay column.
  sprite(4, 7, ox + 747, oy + 175);
  // Overlay button 1 is switched off when the gang has no lieutenants or while a card is being set
  // up.
  const bool list_off = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LIEUTENANTS_A).empty() ||
                        orders::card_in_setup(o.orders, o.money, o.map_return_page);
  const std::optional<org_rec::Group> overlays = places ? places->group(4, 7, 747, 175) : std::nullopt;
  rects.clear();
  for (std::int32_t k = 0; k < 10; ++k) {
    const std::int32_t x = ox + 747 + OVERLAY_DX[static_cast<std::size_t>(k)], y = oy + 175 + 10 + 36 * k;
    const auto lit = static_cast<std::uint16_t>(k + 8);
    const bool off = k == 1 && list_off;
    if (off && overlays) {
      // The greyed picture comes from the record that matches the surface size. Without records
      // nothing greyed is drawn, but the button still takes no click.
      const org_rec::GroupHead& h = o.scaled ? overlays->h640 : overlays->h800;
      sprite(h.file, static_cast<std::uint16_t>(h.first2 + k), x, y);
    }
    // Button 9 has an empty mask, so this test fails for it and it is never lit.
    if ((o.overlay_bits & OVERLAY_BITS[static_cast<std::size_t>(k)]) != 0) sprite(4, lit, x, y);
    // The rectangle is kept for a switched-off button too, so that entry k in the list stays
    // button k for the tips.
    rects.push_back(rect(4, lit, x, y));
    if (!off) push(o, rects.back(), Btn::pg({pages::PgBtn::Kind::MapOverlay, k}));
  }
  tips(overlays, rects);
  // The close button.
  sprite(0, 62, ox + 718, oy + 48);
  const gfx::Rect close = rect(0, 62, ox + 718, oy + 48);
  if (const auto b = places ? places->btn(0, 62, 718, 48) : std::nullopt) org_rec::tip_btn(f, *b, close, ox, oy);
  push(o, close, Btn::pg({pages::PgBtn::Kind::ClosePage, 0}));
  orders::spread_card(o, f, art, s);
}

// Turns a centre in city units into the plan's scroll offsets for a 689 by 523 window. It leaves x
// and y to the caller, which sets them on every draw.
views::plan::View compose::maps_view(std::pair<std::int32_t, std::int32_t> centre, std::int32_t plan_w,
                                     std::int32_t plan_h) {
  views::plan::View v;
  v.w = 689;
  v.h = 523;
  // Widened to 64 bits so that the multiplication by 32 cannot overflow for a large coordinate.
  const std::int64_t cx = centre.first, cy = centre.second;
  // 480 city units make 32 plan pixels and 344 is half the window. For a plan 1280 wide and a
  // centre of 9600 this gives 640 - 344 = 296, within the limits -352 and 943. A plan narrower
  // than 690 is centred instead: 640 wide gives -49 / 2 = -24, a margin on the left.
  v.off_x = plan_w >= 690 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(cx * 32 / 480 - 344, -352, plan_w - 337))
                          : (plan_w - 689) / 2;
  // The same for the height, with half the window being 261. A plan 480 high gives -43 / 2 = -21.
  v.off_y = plan_h >= 524 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(cy * 32 / 480 - 261, -288, plan_h - 235))
                          : (plan_h - 523) / 2;
  return v;
}

}  // namespace game::organiser
