/*
 * Works out a gang's finance figures, draws them on the accountant page and handles clicks on its
 * mode buttons and tabs. The drawing functions push a button rectangle next to what they draw, so
 * an item drawn as unavailable can simply be left without one. sheet fills the amounts in a fixed
 * order, and LINES, amount_row and the page records find them by that index. The page's state sits
 * in Organiser::money: orders_view picks the view, staff_tab names the open tab, and sheet keeps
 * the computed figures between draws. acc_tab_click changes the view or tab and closes the old
 * panel before opening another.
 */
#include "game/organiser/money/accountant.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "base/text.hpp"
#include "formats/save/objects/person_people.hpp"
#include "formats/tables/ui_text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/orders/clipboard_records.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/input.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/business_sheet.hpp"
#include "game/organiser/base/orders/clipboard.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/ai/officials.hpp"
#include "sim/core/money_text.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"
#include "formats/exe_addr.hpp"

namespace game::organiser::money {

namespace {

namespace person = formats::save::objects::person;
using sim::world::object::Class;

bool staff_kind(Class c) {
  return c == Class::Accountant || c == Class::Lawyer || c == Class::Gangster || c == Class::Hood || c == Class::Gang ||
         c == Class::Lieutenant;
}

// The id is checked against the object table before it is used, and the class before the part is
// read. Callers must handle a null result, for instance when a gang has nobody at that id.
const person::HoodBase* staff_part(const sim::world::World& w, std::uint32_t id) {
  if (id >= w.objects.size() || !staff_kind(w.obj(id).cls)) return nullptr;
  return w.obj(id).data.part<person::HoodBase>();
}

// The gang's money is kept unsigned, so a negative amount is stored wrapped: 4294967196 reads back
// as -100.
std::int32_t i32(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// (caption, amount) of the sheet's nineteen lines; -1 for none.
constexpr std::array<std::array<std::int8_t, 2>, 19> LINES = {{
    {0, -1}, {1, 0},  {2, 1},  {3, 2},   {4, 3},   {4, 4},   {5, 5},   {6, 6},   {7, 7},   {8, 8},
    {9, 9},  {10, -1}, {11, 10}, {12, 11}, {13, 12}, {14, 13}, {15, 14}, {16, 15}, {17, 16},
}};

// The ink row of amount k.
std::uint8_t amount_row(std::size_t k, std::int32_t v) {
  // Index 7 is the tax paid, which takes row 2 when nothing was paid. Index 10, the wages, keeps
  // row 0, and the other amounts take row 2 when negative.
  if (k == 7) return v == 0 ? 2 : 0;
  if (k == 10) return 0;
  return v < 0 ? 2 : 0;
}

}  // namespace

// The order of the words must match the 0 to 4 that risk_index returns, since sheet uses it
// directly as an index.
std::array<std::string, 5> RISK() {
  return {"None", "Low", "Medium", "High", std::string(formats::tables::ui_text::exe(formats::exe_addr::CERTAIN))};
}

// The FBI's suspicion gives a band and the gang's own suspicion then sets a floor under it. FBI 10
// is band 1, but with gang 120 the result is 2; FBI 50 is band 3 and stays 3 with gang 120.
std::uint8_t risk_index(std::int32_t fbi, std::int32_t gang) {
  std::uint8_t band = 0;
  if (fbi == 0)
    band = 0;
  else if (fbi <= 20)
    band = 1;
  else if (fbi <= 40)
    band = 2;
  else if (fbi <= 60)
    band = 3;
  else
    band = 4;
  // Under 50 the band is ignored, so FBI 70 with gang 40 still gives 0. From 200 up the result is
  // 4 whatever the band.
  if (gang < 50) return 0;
  if (gang < 100) return std::max<std::uint8_t>(band, 1);
  if (gang < 150) return std::max<std::uint8_t>(band, 2);
  if (gang < 200) return std::max<std::uint8_t>(band, 3);
  return 4;
}

// Compares illegal income, counted in units scaled from legal income, with an allowance that a
// clever accountant raises. With legal income 1000, factor 10 and no accountant, the unit is 1000
// and the allowance 10, so illegal income of 25500 leaves (25 - 10) * 1000 = 15000.
std::int32_t uncovered(const sim::world::World& w, std::uint32_t slot) {
  const person::Gang& g = sim::week::gang_data(w, slot);
  const std::int32_t illegal = i32(g.illegal_income);
  const std::optional<std::int32_t> s = sim::ai::officials::fbi_suspicion(w, g.gang_index);
  if (!s || *s <= 0 || illegal < 0) return 0;
  const std::uint8_t level = w.level;
  // A gang index beyond the table counts as not computer run, and the size test keeps the lookup
  // in range.
  const bool computer = g.gang_index < w.computer_gangs.size() && w.computer_gangs[g.gang_index] != 0;
  // The factor is in tenths. For a computer gang it is 14 at level 2 and 10 otherwise; for a
  // player's gang it is 16 at level 0, 8 at level 2 and 10 otherwise.
  const std::int64_t factor = computer ? (level == 2 ? 14 : 10) : (level == 0 ? 16 : level == 2 ? 8 : 10);
  const std::int64_t unit_raw = factor * std::int64_t{i32(g.legal_income)} / 10;
  // The floor of 100 keeps the division below from meeting zero or a negative unit when legal
  // income is small or negative. With factor 8, legal income 1000 gives 800, and 50 gives 100.
  const std::int64_t unit = unit_raw >= 101 ? unit_raw : 100;
  double allowance = 10.0;
  const auto list = compose::list_of(w, w.gang_slots[slot].gang, sim::world::link_names::ACCOUNTANT);
  if (!list.empty())
    if (const person::HoodBase* h = staff_part(w, list.front())) {
      // The multiplication and shift take about two thirds in whole numbers: intelligence 90 gives
      // k = 60 and an allowance of about 17.08. The lowest k is 1, which gives 10, the same as
      // having no accountant. Only the first accountant in the list counts.
      std::uint32_t k = (std::uint32_t{h->intelligence} * 43692u) >> 16;
      if (k == 0) k = 1;
      allowance = k * 0.12 + 9.88;
    }
  // The division is between whole numbers, so a part unit of illegal income is dropped: 25500 over
  // a unit of 1000 counts as 25.
  const double u = (static_cast<double>(illegal / unit) - allowance) * static_cast<double>(unit);
  if (std::isnan(u) || u <= 0) return 0;
  // Capped before the cast, because converting a double outside the range of int32 is undefined.
  if (u >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(u);
}

Sheet sheet(const sim::world::World& w, std::uint32_t slot, const WeekLimit& limit) {
  const person::Gang& g = sim::week::gang_data(w, slot);
  Sheet out;
  sim::world::World copy = w;
  const std::int32_t worth = sim::week::net_worth(copy, slot).total();
  const std::int32_t fbi = sim::ai::officials::fbi_suspicion(w, w.player_gang).value_or(0);
  std::int32_t own = 0;
  // Read as a signed 16-bit value, so 65535 counts as -1. It stays 0 if the gang's object has no
  // staff part.
  if (const person::HoodBase* h = staff_part(w, w.gang_slots[slot].gang)) own = static_cast<std::int16_t>(h->suspicion);
  // The stored week counts from 0, so week 4 is shown as "Week 5", or "Week 5 of 10" in game type
  // 3 with a limit of 10.
  const std::uint32_t n = w.week + 1;
  out.week = limit.game_type == 3 ? base::cat("Week ", n, " of ", limit.weeks) : base::cat("Week ", n);
  out.risk = RISK()[risk_index(fbi, own)];
  out.fbi = fbi;
  // The first element marks the mode as present and the second holds it, which is how
  // finance_panel reads the pair.
  if (g.wage_mode.has_value()) out.wage_mode = {1, *g.wage_mode};
  const std::uint32_t income = g.legal_income + g.illegal_income + g.other_income;
  const std::uint32_t spent = g.wages + g.f_500 + g.f_508 + g.f_504;
  // The subtraction may wrap, and i32 then turns it into a loss: income 500 less 800 spent wraps
  // to 4294966996 and shows as -300.
  const std::uint32_t profit = income - spent;
  auto& a = out.amounts;
  // The position here is the amount index used by LINES, the page's value records and amount_row,
  // so a change of order must be made in all of them. Index 8 is profit less tax paid, and index
  // 13 is net worth without cash. f_504 is part of the spending but sits apart at index 15.
  a = {i32(g.legal_income), i32(g.illegal_income), i32(g.other_income), i32(income), i32(spent), i32(profit),
       i32(g.tax), i32(g.tax_paid), i32(profit - g.tax_paid), i32(g.cash), i32(g.wages), i32(g.f_500), i32(g.f_508),
       i32(static_cast<std::uint32_t>(worth) - g.cash), worth, i32(g.f_504), uncovered(w, slot)};
  return out;
}

void acc_finance(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const AccPage* p = page_recs();
  if (oa && p) finance_panel(o, f, art, *oa, *p, s);
}

// Builds up in stages with early returns. The background and close button come first, then the
// business sheet in place of the finance sheet if it is chosen, and the business sheet button
// last.
void finance_panel(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oart, const AccPage& page,
                   session::Session& s) {
  const org_art::OrgArt* oa = &oart;
  const AccPage* p = &page;
  const auto [ox, oy] = o.origin;
  auto push = [&](const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); };
  org_rec::draw_spr(f, *oa, p->fin_back, 0, ox, oy);
  push(org_rec::draw_btn(f, *oa, p->fin_close, 0, ox, oy), Btn::sub(Btn::Kind::Acc, accountant::AccBtn::CloseTab));
  if (!o.money.tab_panel) return;
  if (o.money.tab_panel2) {
    bsheet_draw(o, f, art, s);
    return;
  }
  const sim::world::World& w = s.world;
  // No sheet without the player's gang.
  if (!compose::holds_gang(w, compose::player_slot(w))) return;
  // Computing the sheet copies the whole world, so the result is kept. Later draws show the kept
  // figures, not live ones, until this optional is emptied.
  if (!o.money.sheet) o.money.sheet = sheet(w, compose::player_slot(w), o.money.week_limit);
  const Sheet& sh = *o.money.sheet;
  const gfx::Colours& ink = oa->colours;
  org_rec::draw_spr(f, *oa, p->fin_sheet, 0, ox, oy);
  std::int32_t last = -1;
  for (const auto& [caption, amount] : LINES) {
    // Two neighbouring lines share caption 4, income and spending, so the caption is drawn once
    // and only the second amount follows it.
    if (caption != last) text(f, art, ink, p->fin_labels[caption].text, 0, ox, oy, p->fin_labels[caption].caption);
    last = caption;
    // Caption-only lines carry -1, which must not reach the amount index.
    if (amount < 0) continue;
    const auto k = static_cast<std::size_t>(amount);
    const std::int32_t v = sh.amounts[k];
    text(f, art, ink, p->fin_values[k], amount_row(k, v), ox, oy, sim::core::money_text::money(v));
  }
  // LINES ends at caption 17, so label 18 is drawn here; it has no amount of its own.
  text(f, art, ink, p->fin_labels[18].text, 0, ox, oy, p->fin_labels[18].caption);
  text(f, art, ink, p->risk, sh.fbi < 0 ? 2 : 0, ox, oy, sh.risk);
  org_rec::draw_spr(f, *oa, p->fin_week_back, 0, ox, oy);
  text(f, art, ink, p->fin_week, 0, ox, oy, sh.week);
  // The second test keeps the mode within the first two icons, and a higher mode draws none.
  if (sh.wage_mode[0] == 1 && sh.wage_mode[1] < 2) org_rec::draw_spr(f, *oa, p->wage_icons[sh.wage_mode[1]], 0, ox, oy);
  if (!o.fan) return;
  const std::optional<std::uint32_t> acc = accountant(w);
  const bool free = acc && !acc_out(w, *acc);
  const std::array<std::uint32_t, 5> c = colours(*oa);
  f.fill(ox + 584, oy + 60, 140, 17, c[4]);
  // One pixel smaller on each side than the fill before it, which leaves that colour as a thin
  // border.
  f.fill(ox + 585, oy + 61, 138, 15, free ? c[0] : c[2]);
  const std::string_view label = "BUSINESS SHEET";
  std::int32_t width = gfx::Frame::text_width(art, label);
  // The button is laid out in 800-wide units, so the text of a 640 frame counts as 5/4 as wide. A
  // label of 80 becomes 100 and is inset by (140 - 100) / 2 = 20.
  if (f.scaled640) width = width * 5 / 4;
  const std::uint32_t colour = free ? ink[row_colour(f.scaled640 ? p->fin_labels[0].text.r640 : p->fin_labels[0].text.r800, 0)] : c[4];
  f.text_run(art, ox + 584 + (140 - width) / 2, oy + 63, label, colour);
  // The button is pushed even without a free accountant, but then carries Off, so the click
  // handler can tell the two cases apart.
  const Btn b = Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Biz,
                         static_cast<std::int64_t>(free ? bizsheet::BizBtn::Open : bizsheet::BizBtn::Off));
  o.buttons.push_back({ox + 584, oy + 60, 140, 17, b});
}

void acc_panel(Organiser& o, gfx::Frame& f, gfx::Art&, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  if (!oa) return;
  const orders::AccRecs* r = orders::acc_recs();
  // The fields are filled by position, in the order reports, orders, tabs, audit. A null page is
  // passed on, as panel then just leaves out the tooltips.
  if (r) panel(o, f, *oa, PanelRecs{r->reports_btn, r->orders_btn, r->tabs, r->audit_btn}, page_recs(), s);
}

// A state of 0 draws an item as available, 1 as chosen and 2 as unavailable, and items in state 2
// get no button. A free accountant is one that exists and is not out.
void panel(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const PanelRecs& r, const AccPage* page,
           session::Session& s) {
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  const std::optional<std::uint32_t> acc = accountant(w);
  const bool free = acc && !acc_out(w, *acc);
  auto push = [&](const gfx::Rect& t, const Btn& b) { o.buttons.push_back({t.x, t.y, t.w, t.h, b}); };
  using clipboard::ClipBtn;
  if (!o.money.orders_view) {
    const std::array<bool, 2> lists = o.orders.clip.tab_lists(s);
    const bool lawyer = !compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER).empty();
    // The first tab is open to all. The second needs the first clipboard list, the third the
    // second list and a lawyer, the fourth a free accountant, and the fifth also a live audit
    // target. Testing free first matters there, because acc may be empty.
    std::vector<std::uint8_t> states = {0, static_cast<std::uint8_t>(lists[0] ? 0 : 2),
                                        static_cast<std::uint8_t>(lists[1] && lawyer ? 0 : 2),
                                        static_cast<std::uint8_t>(free ? 0 : 2),
                                        static_cast<std::uint8_t>(free && audit_target(w, *acc).live ? 0 : 2)};
    // Set after the availability tests, so the open tab keeps its button even if its condition no
    // longer holds, and can still be clicked shut.
    if (o.money.staff_tab && *o.money.staff_tab < 5) states[*o.money.staff_tab] = 1;
    const std::vector<gfx::Rect> tabs = org_rec::draw_group(f, oa, r.tabs, states, ox, oy);
    // Bounded by both sizes, since the group may hold a different number of elements than there
    // are states. The index k is the value acc_tab_click receives.
    for (std::size_t k = 0; k < tabs.size() && k < states.size(); ++k)
      if (states[k] != 2) push(tabs[k], Btn::sub(Btn::Kind::Clip, ClipBtn::AccTab, static_cast<std::int64_t>(k)));
  } else {
    // Off without a free accountant, or when there are neither lieutenants nor audit targets.
    const bool off = !free || (compose::list_of(w, compose::gang_object(w), sim::world::link_names::LIEUTENANTS_A).empty() && !audit_targets(o.orders, s));
    const std::array<std::uint8_t, 1> state = {static_cast<std::uint8_t>(off ? 2 : 0)};
    const std::vector<gfx::Rect> b = org_rec::draw_group(f, oa, r.audit, state, ox, oy);
    if (!off && !b.empty()) push(b[0], Btn::sub(Btn::Kind::Acc, accountant::AccBtn::AuditOrder));
  }
  orders::clip_button(o, f);
  if (const org_rec::ResTop* top = o.installed.records().res_top()) {
    // Only the middle mode can be used from this page; the outer two are drawn as unavailable.
    const std::array<std::uint8_t, 3> states = {2, static_cast<std::uint8_t>(free ? 0 : 2), 2};
    const std::vector<gfx::Rect> g = org_rec::draw_group(f, oa, top->modes, states, ox, oy);
    if (free && g.size() >= 2) push(g[1], Btn::sub(Btn::Kind::Acc, accountant::AccBtn::Vehicles));
  }
  push(org_rec::draw_btn(f, oa, r.reports, o.money.orders_view ? 0 : 1, ox, oy),
       Btn::sub(Btn::Kind::Clip, ClipBtn::AccReports));
  // The orders button needs an accountant who has not refused, but not a free one. acc_tab_click
  // makes the same test again before switching.
  if (acc && !o.money.acc_refused)
    push(org_rec::draw_btn(f, oa, r.orders, o.money.orders_view ? 1 : 0, ox, oy),
         Btn::sub(Btn::Kind::Clip, ClipBtn::AccOrders));
  else
    org_rec::draw_btn(f, oa, r.orders, 2, ox, oy);
  if (!page) return;
  for (std::size_t i = 0; i < page->buttons.size(); ++i) {
    // Page buttons 2 to 5 belong to having an accountant, so their tips are left out without one.
    if (i >= 2 && i <= 5 && !acc) continue;
    const PageBtn& b = page->buttons[i];
    const org_rec::BtnRec& rec = f.scaled640 ? b.btn.r640 : b.btn.r800;
    // Turns a 640 position into 800 units, rounding up: 101 is 126.25 and becomes 127, while 100
    // becomes exactly 125.
    const std::int32_t x = f.scaled640 ? static_cast<std::int32_t>((std::int64_t{rec.x} * 5 + 3) >> 2) : rec.x + ox;
    const std::int32_t y = f.scaled640 ? static_cast<std::int32_t>((std::int64_t{rec.y} * 5 + 3) >> 2) : rec.y + oy;
    // Stands in for the tip's area when the sprite is not found.
    std::int32_t bw = 24, bh = 24;
    if (const formats::spr::Sprite* sp = oa.find(rec.file, rec.sprite_for(0))) {
      bw = sp->x_offset + sp->width;
      bh = sp->y_offset + sp->height;
    }
    // Unlike the rectangle above, the anchor keeps the record's own coordinates and is not scaled.
    const std::int32_t ax = f.scaled640 ? rec.x : rec.x + ox, ay = f.scaled640 ? rec.y : rec.y + oy;
    org_rec::tip_push(f, {x, y, bw, bh, ax + 5, ay - 10, b.tip, rec.help});
  }
}

namespace {

// Closing and opening the panel of accountant tab t (4 and up: the audit window).
void tab_close(State& m, orders::State& orders_state, std::uint8_t t) {
  switch (t) {
    case 0:
      m.tab_panel = m.tab_panel2 = false;
      m.acc_side = 2;
      break;
    case 1: orders_state.clip.is_open = false; break;
    case 2:
      // Tabs 1 and 2 share the clipboard window, but the payroll tab must also drop its payroll
      // and lift the block on opening.
      orders_state.clip.is_open = orders_state.clip.open_blocked = false;
      m.payroll.reset();
      break;
    case 3: m.tax_open = false; break;
    default: m.audit_open = false; break;
  }
}

void tab_open(Organiser& o, session::Session& s, std::uint8_t t) {
  State& m = o.money;
  orders::ClipUi& c = o.orders.clip;
  switch (t) {
    case 0:
      m.acc_side = 7;
      m.tab_panel = true;
      break;
    case 1:
      c.keyboard_taken = editor_focus(o);
      c.open(s, std::nullopt, 3);
      // Opening the clipboard can fail, so the side changes only once it really is open.
      if (c.is_open) m.acc_side = 4;
      break;
    case 2:
      c.open_payroll(s);
      if (c.is_open) m.acc_side = 4;
      break;
    case 3: m.tax_open = true; break;
    default: m.audit_open = true; break;
  }
}

}  // namespace

// In the tabs view a click closes the old panel first, if the gang has an accountant, then opens
// the new one. With tab 3 open, a click on 1 closes the tax panel and opens the clipboard, while a
// click on 3 only closes it. Rejected clicks return early and change nothing.
void acc_tab_click(Organiser& o, session::Session& s, clipboard::ClipBtn b, std::int64_t value) {
  using clipboard::ClipBtn;
  State& m = o.money;
  const sim::world::World& w = s.world;
  const bool has = !compose::list_of(w, compose::gang_object(w), sim::world::link_names::ACCOUNTANT).empty();
  // -1 when no tab is open or the stored one is above 4, so tab_close is not called for those.
  const int was = m.staff_tab && *m.staff_tab <= 4 ? *m.staff_tab : -1;  // the open tab with a panel
  switch (b) {
    case ClipBtn::AccReports:
      if (!m.orders_view) return;
      m.staff_tab.reset();
      m.orders_view = false;
      break;
    case ClipBtn::AccOrders:
      if (!has || m.orders_view || m.acc_refused) return;
      if (was >= 0) tab_close(o.money, o.orders, static_cast<std::uint8_t>(was));
      m.tab_panel = m.tax_open = false;
      m.staff_tab.reset();
      m.orders_view = true;
      audit_view(o.money, s, m.audit_pos);
      break;
    case ClipBtn::AccTab: {
      // Checked before narrowing to a byte, as 256 would otherwise become tab 0.
      if (value < 0 || value > 255) return;
      const auto t = static_cast<std::uint8_t>(value);
      if (has && was >= 0) tab_close(o.money, o.orders, static_cast<std::uint8_t>(was));
      // An empty staff_tab equals no tab number, so this holds only for a second click on the open
      // tab.
      if (m.staff_tab == t) {
        m.staff_tab.reset();
        break;
      }
      m.staff_tab = t;
      tab_open(o, s, t);
      break;
    }
    default: return;
  }
  // clip_open mirrors the clipboard's own flag, which the calls above may have changed, so each
  // path that alters a panel must end here.
  o.orders.clip_open = o.orders.clip.is_open;
}

}  // namespace game::organiser::money
