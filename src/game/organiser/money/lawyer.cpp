/*
 * Draws the lawyer's page and answers the few buttons passed on to it. lawyer_page takes
 * records_page when both the art and the page's records are there, and plain_page otherwise.
 * records_page draws the staff card, tabs and mode buttons, then the right half, then the panels,
 * cards and wage editor over them, pushing a rectangle and a Btn to o.buttons for what can be
 * clicked. The open card, view, side and button states are shared through o.money, which law_btn
 * changes and the next draw reads.
 */
#include "game/organiser/money/lawyer.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/fatal.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/accountant_page.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/law_card.hpp"
#include "game/organiser/money/lawyer_panels.hpp"
#include "game/organiser/money/lawyer_plain.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/money/legal.hpp"
#include "game/organiser/base/orders/card_panels.hpp"
#include "game/organiser/base/orders/clipboard_window.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/session/session.hpp"
#include "sim/law/court_week/linked.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::money {

namespace {

using lawyer::LawBtn;

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }
Btn law(LawBtn b, std::int64_t v = 0) { return Btn::sub(Btn::Kind::Law, b, v); }

// The tooltip of a page button record at its place; the rectangle is its
// sprite's (24 by 24 without one).
gfx::Rect page_btn_tip(const gfx::Frame& f, const org_art::OrgArt& oa, const PageBtn& b, std::int32_t ox,
                       std::int32_t oy) {
  const org_rec::BtnRec& rec = f.scaled640 ? b.btn.r640 : b.btn.r800;
  // Scales a 640 record by 5/4, rounded up: x = 10 gives 53 >> 2 = 13, and x = 8 gives 43 >> 2 =
  // 10. The page origin is added only in the unscaled layout.
  const std::int32_t x = f.scaled640 ? gfx::wrap32((std::int64_t{rec.x} * 5 + 3) >> 2) : gfx::wrap32(std::int64_t{rec.x} + ox);
  const std::int32_t y = f.scaled640 ? gfx::wrap32((std::int64_t{rec.y} * 5 + 3) >> 2) : gfx::wrap32(std::int64_t{rec.y} + oy);
  std::int32_t bw = 24, bh = 24;
  if (const formats::spr::Sprite* sp = oa.find(rec.file, rec.sprite_for(0))) {
    bw = sp->x_offset + sp->width;
    bh = sp->y_offset + sp->height;
  }
  // The tooltip's anchor, 5 right of and 10 above this point, stays in the record's own units when
  // scaled, while the rectangle before it is already enlarged.
  const std::int32_t ax = f.scaled640 ? rec.x : gfx::wrap32(std::int64_t{rec.x} + ox);
  const std::int32_t ay = f.scaled640 ? rec.y : gfx::wrap32(std::int64_t{rec.y} + oy);
  org_rec::tip_push(f, {x, y, bw, bh, gfx::wrap32(std::int64_t{ax} + 5), gfx::wrap32(std::int64_t{ay} - 10), b.tip,
                        rec.help});
  return {x, y, bw, bh};
}

// A slot that holds no gang gives 0, and gang_data is not asked for it.
std::int32_t gang_cash(const sim::world::World& w) {
  const std::uint32_t slot = compose::player_slot(w);
  return compose::holds_gang(w, slot) ? static_cast<std::int32_t>(sim::week::gang_data(w, slot).cash) : 0;
}

// The lawyer's wage editor over the page.
void wage_editor(Organiser& o, gfx::Frame& f, const org_art::OrgArt& oa, const LawPage& p, const sim::world::World& w) {
  // Needs o.people.pay to be set, as the wage is read through it without a test; records_page
  // checks that before calling.
  const auto [ox, oy] = o.origin;
  push(o, org_rec::draw_spr(f, oa, p.pay_back, 0, ox, oy), Btn::of(Btn::Kind::PayStep, 0));
  for (const auto& [rec, step] : {std::pair{&p.pay_up, 1}, std::pair{&p.pay_down, -1}}) {
    // The step is part of the button's identity, so only the arrow being held matches o.held and
    // is drawn pressed.
    const Btn b = Btn::of(Btn::Kind::PayStep, step);
    push(o, org_rec::draw_btn(f, oa, *rec, o.held == b ? 1 : 0, ox, oy), b);
  }
  org_rec::draw_money(f, oa, p.wage_digits, p.wage_pos, p.wage_size, ox, oy, o.people.pay->wage);
  org_rec::draw_spr(f, oa, p.cash_back, 0, ox, oy);
  org_rec::draw_money(f, oa, p.cash_digits, p.cash_pos, p.cash_size, ox, oy, gang_cash(w));
}

}  // namespace

// The reverse of the choice law_button makes for a category: 27 and 30 both belong to category 2,
// and 28 and 29 to category 3, so either card of a pair lights the same button.
std::optional<std::uint8_t> category_of_kind(std::uint8_t kind) {
  switch (kind) {
    case 25: return 0;
    case 26: return 1;
    case 27: case 30: return 2;
    case 28: case 29: return 3;
    default: return std::nullopt;
  }
}

void lawyer_page(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const LawPage* p = law_recs();
  if (oa && p)
    records_page(o, f, art, *oa, *p, s);
  else
    plain_page(o, f, art, s, oa == nullptr);
}

void records_page(Organiser& o, gfx::Frame& f, gfx::Art& art, const org_art::OrgArt& oa, const LawPage& p,
                  session::Session& s) {
  const sim::world::World& w = s.world;
  State& m = o.money;
  const auto [ox, oy] = o.origin;
  if (m.law_side == 0) law_entry(o, s, false, 0);
  const auto list = compose::list_of(w, compose::gang_object(w), sim::world::link_names::LAWYER);
  const bool listed = !list.empty();
  // The 0 is only a filler for an empty list; the staff card below is drawn only when someone is
  // listed.
  const std::uint32_t first = listed ? list.front() : 0;
  const std::optional<std::uint32_t> present = lawyer(w);
  // The lawyer must be present and not out for the vehicles, orders and pay buttons to take
  // clicks.
  const bool can = present && !law_out(w, *present);
  const AccPage* acc = page_recs();
  const std::uint8_t layout = f.scaled640 ? 1 : 0;
  const bool new_card = m.law_card && m.law_card->mode == 0;

  // The lawyer's card, or the empty one.
  if (listed && o.installed.records().lawyer_card()) {
    o.people.chosen = first;
    staff_card(o, f, art, s, first, 2);
    if (o.asked_act.kind >= 0 && m.staff_tab != 1 && m.staff_tab != 5)
      f.text(art, ox + 64, oy + 256, "Click again to confirm.");
  } else if (acc) {
    org_rec::draw_spr(f, oa, acc->no_accountant, 0, ox, oy);
  }

  // The report tabs or the job categories.
  if (!m.orders_view) {
    // Button states are 0 for normal, 1 for lit and 2 for off. Entries 0 to 5 of law_states belong
    // to the tabs. The open tab is set to 1 even over a 2, so it stays clickable and a second
    // click can close it.
    std::array<std::uint8_t, 6> st{};
    std::copy_n(m.law_states.begin(), 6, st.begin());
    if (m.staff_tab && *m.staff_tab < 6) st[*m.staff_tab] = 1;
    const std::vector<gfx::Rect> r = org_rec::draw_group(f, oa, p.tabs, st, ox, oy);
    for (std::size_t i = 0; i < r.size() && i < st.size(); ++i)
      if (st[i] != 2) push(o, r[i], law(LawBtn::Tab, static_cast<std::int64_t>(i)));
    Organiser::tip_group(f, ox, oy, layout, p.tabs, p.tips[5], r, r.size());
  } else {
    std::array<std::uint8_t, 4> st{};
    // Entries 6 to 9 belong to the categories. A new card lights its own one: kind 30 gives
    // category 2, so st[2] becomes 1. A card in view mode lights none.
    std::copy_n(m.law_states.begin() + 6, 4, st.begin());
    if (new_card)
      if (const auto c = category_of_kind(m.law_card->kind)) st[*c] = 1;
    const std::vector<gfx::Rect> r = org_rec::draw_group(f, oa, p.cats, st, ox, oy);
    for (std::size_t i = 0; i < r.size() && i < st.size(); ++i)
      if (st[i] != 2) push(o, r[i], law(LawBtn::Cat, static_cast<std::int64_t>(i)));
    Organiser::tip_group(f, ox, oy, layout, p.cats, p.tips[6], r, r.size());
  }
  orders::clip_button(o, f);

  // The vehicles button of the resources records.
  if (const org_rec::ResTop* top = o.installed.records().res_top()) {
    // Only the middle button of this group is ever live here; the outer two are fixed at 2.
    const std::array<std::uint8_t, 3> st = {2, static_cast<std::uint8_t>(can ? 0 : 2), 2};
    const std::uint64_t mark = org_rec::tips_mark(f);
    const std::vector<gfx::Rect> g = org_rec::draw_group(f, oa, top->modes, st, ox, oy);
    // With the crimes or legal view open the group is still drawn, but its tooltips are taken back
    // to the mark and nothing is pushed for it.
    if (m.crimes_view || m.legal_view)
      org_rec::tips_drop_since(f, mark);
    else if (can && g.size() >= 2)
      push(o, g[1], law(LawBtn::Vehicles));
  }

  // The mode buttons.
  push(o, org_rec::draw_btn(f, oa, p.reports_btn, m.orders_view ? 0 : 1, ox, oy), law(LawBtn::Reports));
  // Without a lawyer who can act the orders button is drawn off and gets no rectangle, so the
  // orders view cannot be entered from here.
  if (!can)
    org_rec::draw_btn(f, oa, p.orders_btn, 2, ox, oy);
  else
    push(o, org_rec::draw_btn(f, oa, p.orders_btn, m.orders_view ? 1 : 0, ox, oy), law(LawBtn::Orders));

  // The staff card's three buttons: tooltips, and the wage editor's opener.
  if (present)
    for (std::size_t i = 0; i < p.pay_btns.size(); ++i) {
      const gfx::Rect r = page_btn_tip(f, oa, p.pay_btns[i], ox, oy);
      // The three buttons get their tooltips, but only the last one, index 2, takes clicks here.
      // It is drawn pressed while law_pay is set.
      if (i != 2 || !can) continue;
      if (m.law_pay) org_rec::draw_btn_b4(f, oa, p.pay_btns[i].btn, 1, ox, oy);
      push(o, r, law(LawBtn::Pay));
    }
  if (acc && !acc->buttons.empty()) page_btn_tip(f, oa, acc->buttons.back(), ox, oy);
  // The side is tested again just before the switch reads it, since the calls in between were
  // given the whole organiser and could have changed it.
  if (m.law_side == 0) law_entry(o, s, false, 0);

  // The right half.
  switch (m.law_side) {
    // Side 4 is set when the payroll tab opens its clipboard, and side 8 by tabs 0 and 3. Other
    // values show the map. The crime keys go with the rooftop view and the map, not with the list
    // panel.
    case 4:
      maps::roof_page(o, f, art, s, 0);
      crime_keys(o, f, oa, p, s);
      break;
    case 8:
      list_panel(o, f, art, oa, p, s);
      break;
    default:
      acc_map(o, f, art, s);
      crime_keys(o, f, oa, p, s);
      break;
  }
  if (m.law_card && m.law_card->mode == 0 && m.law_card->kind == 25 && m.law_card->target)
    orders::cost_panel_draw(o, f, w, m.law_card->money);
  // From here on the order is the stacking order: what is drawn later covers what came before, so
  // the job card lies over the panels and the clipboard, and the wage editor over them all.
  if (m.crimes_view) crimes_list(o, f, art, oa, p, s);
  if (m.legal_view) legal_panel(o, f, art, oa, p, s);
  if (election_open(o.money)) late_candidates(o, f, art, oa, p, s);
  officer_draw(o, f, art, s);
  orders::clip_draw(o, f, art);
  law_card_draw(o, f, art, s, false);
  if (m.law_pay && o.people.pay) wage_editor(o, f, oa, p, w);
}

void law_btn(State& m, session::Session& s, LawBtn b, std::int64_t v) {
  switch (b) {
    case LawBtn::Crime: {
      // While the area card is set up the key picks its police kind.
      if (!m.law_card || m.law_card->mode != 0 || m.law_card->kind != 26) return;
      // A negative key or the one already chosen changes nothing. Keys up to 10 are looked up in
      // police_present and refused in state 2; the bound keeps that index inside the table, and
      // the stored value is capped at 255 to fit its byte.
      if (v < 0 || v == m.police_kind) return;
      if (v <= 10 && m.police_present[static_cast<std::size_t>(v)] == 2) return;
      m.police_kind = static_cast<std::uint8_t>(std::min<std::int64_t>(v, 255));
      return;
    }
    case LawBtn::Prev:
    case LawBtn::Next: {
      if (!m.legal_view) return;
      // Worked out in 64 bits and tested before it is stored: Prev at 0 gives -1 and is refused,
      // and with 4 cases Next at 3 gives 4 and is refused too.
      const std::int64_t to = std::int64_t{m.law_scroll} + (b == LawBtn::Prev ? -1 : 1);
      if (to < 0 || to >= static_cast<std::int64_t>(m.legal.size())) return;
      m.law_scroll = static_cast<std::int32_t>(to);
      // The new case has its own people, so the shown person goes back to the first. legal_marks
      // comes last because it is to work from the new position.
      m.legal_who = 0;
      legal_marks(m, s);
      return;
    }
    case LawBtn::WhoPrev:
    case LawBtn::WhoNext: {
      // law_scroll is tested here because it indexes the list on the next line.
      if (!m.legal_view || m.law_scroll < 0 || static_cast<std::size_t>(m.law_scroll) >= m.legal.size()) return;
      const LegalNode& n = m.legal[static_cast<std::size_t>(m.law_scroll)];
      // The people are counted afresh at each click. With 3 of them legal_who moves between 0 and
      // 2 and does not wrap round.
      const std::size_t people = sim::law::court_week::linked(s.world, n.event, sim::world::link_names::PERPETRATORS).size();
      const std::int64_t to = std::int64_t{m.legal_who} + (b == LawBtn::WhoPrev ? -1 : 1);
      if (to >= 0 && static_cast<std::size_t>(to) < people) m.legal_who = static_cast<std::uint32_t>(to);
      return;
    }
    default:
      return;
  }
}

}  // namespace game::organiser::money
