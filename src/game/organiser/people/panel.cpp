/*
 * Draws the lieutenant's side panel and switches what it shows. Each gang slot has a TabView,
 * whose row, marks, panel1 and panel2 say whether the squad list, a member's card or the skills
 * view is up; the show functions change these together. The list, the card and the move button all
 * build on squad_rows, so a row number means the same person in each. Drawing also appends hit
 * rectangles to o.buttons. mode_click moves between the pool, the resources page and the page it
 * was opened from, and recheck turns refused plans into a note.
 */
#include "game/organiser/people/panel.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.hpp"
#include "game/gfx/art.hpp"
#include "game/gfx/frame.hpp"
#include "game/org_art/org_art.hpp"
#include "game/org_rec/draw.hpp"
#include "game/org_rec/holders.hpp"
#include "game/org_rec/tips.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/map_drags.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/base/people/cards.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "game/shell/names.hpp"
#include "sim/people/hoods.hpp"
#include "sim/plans/checks.hpp"
#include "sim/world/sex.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::people {

namespace {

using sim::world::object::Class;
namespace rec = formats::save::objects::person;

// The bound is tested first, so an id past the object table counts as not live and is_dead is not
// asked about it.
bool live(const sim::world::World& w, Id p) { return p < w.objects.size() && !w.is_dead(p); }

void push(Organiser& o, const gfx::Rect& r, const Btn& b) { o.buttons.push_back({r.x, r.y, r.w, r.h, b}); }

// The view of the slot the organiser is on, held to index 7. squad_list and shown_hood pick theirs
// by the lieutenant's slot instead.
TabView& panel(Organiser& o, const sim::world::World& w) { return o.people.tabs[std::min<std::size_t>(slot_ix(o, w), 7)]; }

// Does nothing unless panel1 is set. A skills value of 2, which show_skills sets when there is no
// card lieutenant, outlives the closing.
void close_skills(State& st, TabView& t) {
  if (!t.panel1) return;
  t.panel1 = false;
  if (st.skills != 2) st.skills = 0;
}

// On the recruit page a switch of the panel leaves the candidates.
void recruit_step(Organiser& o, const session::Session& s) {
  if (o.page != Page::Recruit) return;
  if (o.people.chosen && is_candidate(s, *o.people.chosen)) o.people.chosen.reset();
  o.people.rec_pay = false;
  o.people.rec_return = true;
}

// The colour byte of a text box's row: 0 normal, 1 highlight, 2 alert.
std::uint8_t ink_byte(const org_rec::TextRec& t, std::uint8_t row) {
  return row == 0 ? t.ink : row == 1 ? t.b9[1] : t.b12;
}

// Reads the flags without a bounds check, so callers must pass an id inside the object table. A
// person without a HoodBase part reads as 0.
std::uint32_t status_flags(const sim::world::World& w, Id p) {
  const auto* b = w.obj(p).data.part<rec::HoodBase>();
  return b ? b->flags : 0;
}

// The mark before a nickname: U+008D while the status bits 6 and 7 read 01.
std::string status_mark(const sim::world::World& w, Id p) {
  return (status_flags(w, p) & 0xC0) == 0x40 ? std::string("\xC2\x8D") : std::string();
}

// The lists alone don't settle it: an accountant or lawyer whose class is not Lieutenant is passed
// over, while a Lieutenant found in those same lists counts.
bool lt_class_in(const sim::world::World& w, std::optional<Id> gang) {
  for (std::string_view l : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B, sim::world::link_names::ACCOUNTANT, sim::world::link_names::LAWYER})
    for (const Id p : compose::list_of(w, gang, l))
      if (p < w.objects.size() && w.obj(p).cls == Class::Lieutenant) return true;
  return false;
}

// The order of the lists decides who is picked: the accountant's and lawyer's lists are reached
// only when neither lieutenants list holds a match.
std::optional<Id> first_lt_class(const sim::world::World& w) {
  const std::optional<Id> gang = compose::gang_object(w);
  for (std::string_view l : {sim::world::link_names::LIEUTENANTS_A, sim::world::link_names::LIEUTENANTS_B, sim::world::link_names::ACCOUNTANT, sim::world::link_names::LAWYER})
    for (const Id p : compose::list_of(w, gang, l))
      if (p < w.objects.size() && w.obj(p).cls == Class::Lieutenant) return p;
  return std::nullopt;
}

bool is_lt_class(const sim::world::World& w, std::optional<Id> p) {
  return p && *p < w.objects.size() && w.obj(*p).cls == Class::Lieutenant;
}

// Overwrites o.page and leaves st.holder alone, so the caller has to choose the holder and note
// the page to return to beforehand.
void open_resources(Organiser& o, std::uint8_t mode) {
  o.page = Page::Resources;
  o.people.res_mode = mode;
  o.people.res_lists = true;
  o.people.res_from_staff = false;
  o.people.market = false;
  o.people.market_side = false;
  o.market_pick.reset();
}

}  // namespace

// Squads take up rows of their own. Two direct hoods and one squad of three give six rows: 0 and 1
// the hoods, 2 the squad, 3 to 5 its members. A row can therefore hold an id that is not a hood.
std::vector<Id> squad_rows(const sim::world::World& w, Id lt) {
  std::vector<Id> rows;
  if (lt >= w.objects.size()) return rows;
  const auto& obj = w.obj(lt);
  for (const Id p : obj.child_list(sim::world::link_names::HOODS_A)) {
    if (rows.size() >= 9) return rows;
    if (p < w.objects.size() && w.obj(p).cls == Class::Hood) rows.push_back(p);
  }
  for (const Id sq : obj.child_list(sim::world::link_names::TYPE1C)) {
    if (rows.size() >= 9) break;
    rows.push_back(sq);
    // A squad id past the object table keeps its row, but its members can't be looked up.
    if (sq >= w.objects.size()) continue;
    for (const Id p : w.obj(sq).child_list(sim::world::link_names::HOODS)) {
      if (rows.size() >= 9) break;
      rows.push_back(p);
    }
  }
  return rows;
}

// The row is looked up anew on each call, so after a roster change the same row number may give
// another person. None comes back when the row is past the list, unmarked or its person is dead.
std::optional<Id> shown_hood(const State& st, const sim::world::World& w, std::optional<Id> lt) {
  if (!lt) return std::nullopt;
  const TabView& t = st.tabs[std::min<std::size_t>(slot_of(w, *lt), 7)];
  const std::vector<Id> rows = squad_rows(w, *lt);
  const std::size_t row = std::min<std::size_t>(t.row, 8);
  if (row >= rows.size() || !t.marks[row] || !live(w, rows[row])) return std::nullopt;
  return rows[row];
}

// Clears the mark of the current row, for a marked row means that a member's card is up; on_skills
// tests that mark before panel2.
void show_squad(Organiser& o, const session::Session& s) {
  recruit_step(o, s);
  TabView& t = panel(o, s.world);
  t.marks[std::min<std::size_t>(t.row, 8)] = false;
  close_skills(o.people, t);
  t.panel2 = true;
}

// Marks the row that t.row already holds, so the row must be set before this call.
void show_member(Organiser& o, const session::Session& s) {
  recruit_step(o, s);
  TabView& t = panel(o, s.world);
  close_skills(o.people, t);
  t.panel2 = false;
  t.marks[std::min<std::size_t>(t.row, 8)] = true;
}

// Leaves out recruit_step, so a chosen candidate stays chosen. Without a card lieutenant panel1 is
// not touched and skills becomes 2 instead of 1.
void show_skills(Organiser& o, const session::Session& s) {
  TabView& t = panel(o, s.world);
  t.marks[std::min<std::size_t>(t.row, 8)] = false;
  t.panel2 = false;
  if (card_lt(o.people, s.world)) {
    t.panel1 = true;
    o.people.skills = 1;
  } else {
    o.people.skills = 2;
  }
}

void squad_list(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id lt) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::LtTabs* tabs = oa ? o.installed.records().lt_tabs() : nullptr;
  const org_rec::LtCard* card = tabs ? o.installed.records().lt_card() : nullptr;
  if (!card) return;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, *oa, card->list_back, 0, ox, oy);
  const std::vector<Id> rows = squad_rows(w, lt);
  // Each row narrows the clip to its own box, and this one is put back after it, so that the next
  // row is not cut to the last one's box.
  const gfx::Clip page_clip = f.layout_clip(ox, std::int64_t{oy} + 48, std::int64_t{ox} + 800, std::int64_t{oy} + 574);
  for (std::size_t i = 0; i < std::min<std::size_t>(rows.size(), tabs->rows.size()); ++i) {
    const Id p = rows[i];
    const org_rec::TextPair& box = tabs->rows[i];
    const org_rec::TextRec& r = f.scaled640 ? box.r640 : box.r800;
    const bool hovered = o.hover_person == p;
    // Hovering wins over discontent, so a discontented member under the pointer takes the
    // highlight colour. An id past the object table gets no text, yet its button is still pushed.
    const std::uint8_t row = hovered ? 1 : p < w.objects.size() && discontent(w, p) ? 2 : 0;
    std::string text;
    if (p < w.objects.size()) {
      if (const auto n = shell::names::parts(w, p))
        text = base::cat(status_mark(w, p), "`", n->nickname, "' ", n->last);
      else
        text = short_name(w, p);
    }
    const auto [tx, ty] = box.at(f, ox, oy);
    // In the scaled 640 layout the record's position is already in surface pixels, so the origin
    // is not added; the hit rectangle below scales it up again for the buttons.
    const std::int64_t bx = f.scaled640 ? r.x : std::int64_t{ox} + r.x;
    const std::int64_t by = f.scaled640 ? r.y : std::int64_t{oy} + r.y;
    // The row's box, in the surface's own pixels (the twin's are already).
    f.clip_px(bx, by - 4, bx + r.w, by + r.h + 4);
    f.text_run(art, tx, ty, text, oa->colours[ink_byte(r, row)]);
    f.clip = page_clip;
    const gfx::Rect hit{gfx::wrap32(f.scaled640 ? gfx::scale_up(bx) : bx),
                        gfx::wrap32(f.scaled640 ? gfx::scale_up(by) : by), r.w, r.h};
    push(o, hit, Btn::person(p));
    org_rec::tip_text(f, box, ox, oy);
  }
  const TabView& t = o.people.tabs[std::min<std::size_t>(slot_of(w, lt), 7)];
  const bool lt_pages = o.page == Page::Lieutenants || o.page == Page::Recruit;
  const bool no_drops = o.orders.card_open && orders::card_refuses_drops(o.orders);
  const org_rec::LtHood* hood = o.installed.records().lt_hood();
  // The drop zone lies where the member card has its portrait and carries the person of the
  // current row, even though the list is what is drawn. The bound on t.row matters, as the roster
  // may have shrunk since the row was chosen.
  if (lt_pages && !no_drops && !o.faults.gu24 && hood && t.row < rows.size()) {
    const auto [px, py] = hood->card.portrait.at(f, ox, oy);
    o.people_zones.push_back({px, py, 80, 80, 3, rows[t.row]});
  }
}

// The back is drawn first, then the portrait, then the frame, so that the frame lies over the
// portrait's edges. The later sprites and texts go on top of these.
void member_card(Organiser& o, gfx::Frame& f, gfx::Art& art, session::Session& s, Id m) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::LtHood* hood = oa ? o.installed.records().lt_hood() : nullptr;
  if (!hood || m >= s.world.objects.size()) return;
  const org_rec::LtHoodCard& rec = hood->card;
  const sim::world::World& w = s.world;
  const auto [ox, oy] = o.origin;
  org_rec::draw_spr(f, *oa, rec.back, 0, ox, oy);
  const auto [px, py] = rec.portrait.at(f, ox, oy);
  organiser::portrait(o, f, w, m, px, py);
  const bool lt_pages = o.page == Page::Lieutenants || o.page == Page::Recruit;
  if (lt_pages && !(o.orders.card_open && orders::card_refuses_drops(o.orders))) o.people_zones.push_back({px, py, 80, 80, 3, m});
  org_rec::draw_spr(f, *oa, rec.frame, 0, ox, oy);

  // One colour row serves all the texts on the card, so discontent turns the names as well as the
  // wages to the alert colour.
  const std::uint8_t row = discontent(w, m) ? 2 : 0;
  auto text = [&](const org_rec::TextPair& box, std::string_view t) {
    const auto [x, y] = box.at(f, ox, oy);
    f.text_run(art, x, y, t, oa->colours[ink_byte(f.scaled640 ? box.r640 : box.r800, row)]);
  };
  if (const auto n = shell::names::parts(w, m)) {
    text(rec.name1, n->first);
    text(rec.name2, base::cat(status_mark(w, m), "`", n->nickname, "'"));
    text(rec.name3, n->last);
  }
  org_rec::draw_spr(f, *oa, rec.wage_box, 0, ox, oy);
  if (const auto st = sim::people::hoods::wage_state(w, m)) {
    text(rec.demand_text, base::cat("$", st->wage_demanded));
    text(rec.wage_text, base::cat("$", st->wage_paid));
  }

  // An open orders card leaves the action buttons out altogether: neither drawn nor pressable.
  if (!o.orders.card_open) {
    const bool pay_open = o.people.pay && o.people.pay->hood && o.people.pay->person == m;
    // btns, lit and rec.actions share one index, so a change of order in one has to be made in all
    // three.
    const std::array<Btn, 5> btns = {Btn::act({Act::Kind::ToPool, 0}), Btn::act({Act::Kind::Sack, 0}),
                                     Btn::act({Act::Kind::Kill, 0}), Btn::act({Act::Kind::Promote, 0}),
                                     Btn::of(Btn::Kind::HoodPay)};
    const std::array<bool, 5> lit = {false, o.asked_act.kind == 4, o.asked_act.kind == 5, false, pay_open};
    for (std::size_t i = 0; i < btns.size(); ++i) {
      const gfx::Rect r = org_rec::draw_btn(f, *oa, rec.actions[i], lit[i] ? 1 : 0, ox, oy);
      push(o, r, btns[i]);
      // The member's id is kept beside each rectangle, since the button itself carries only the
      // action.
      o.people.act_rows.push_back({r.x, r.y, r.w, r.h, m});
      o.card_rows.push_back({r.x, r.y, r.w, r.h});
    }
  }
  // At most one overlay is drawn: bit 0x80000 is tested first and hides the one for 0x80.
  const auto cls = static_cast<std::uint8_t>(w.obj(m).cls);
  if (o.faults.gu4 && cls >= 11 && cls <= 30 && w.obj(m).data.actor()) {
    const std::uint32_t flags = status_flags(w, m);
    if (flags & 0x80000)
      org_rec::draw_spr(f, *oa, rec.overlay_b, 0, ox, oy);
    else if (flags & 0x80)
      org_rec::draw_spr(f, *oa, rec.overlay_a, 0, ox, oy);
  }
}

// A state of 2 marks a button that can't be used: it is drawn, but no press is registered for it.
// 1 marks the mode in use and 0 one that can be chosen. The zones are rebuilt on each draw and
// take in all the rectangles, whatever their state.
void mode_group(Organiser& o, gfx::Frame& f, session::Session& s) {
  const org_art::OrgArt* oa = o.installed.org_art(o);
  const org_rec::ResTop* top = oa ? o.installed.records().res_top() : nullptr;
  if (!top) return;
  const sim::world::World& w = s.world;
  const std::optional<Id> gang = compose::gang_object(w);
  const State& st = o.people;
  const bool pool_empty = compose::list_of(w, gang, sim::world::link_names::HOODS_A).empty() && compose::list_of(w, gang, sim::world::link_names::HOODS_B).empty();
  // An empty or locked pool comes before everything else; after that the button shows as in use
  // only on the lieutenants page with the pool open.
  const std::uint8_t pool = pool_empty || st.pool_locked ? 2 : o.page != Page::Lieutenants ? 0 : st.pool ? 1 : 0;
  const bool lt = lt_class_in(w, gang);
  std::array<std::uint8_t, 3> states{};
  if (o.page != Page::Resources) {
    states = {pool, static_cast<std::uint8_t>(lt ? 0 : 2), static_cast<std::uint8_t>(lt ? 0 : 2)};
  } else if (st.holder && *st.holder < w.objects.size() &&
             (w.obj(*st.holder).cls == Class::Accountant || w.obj(*st.holder).cls == Class::Lawyer)) {
    // With an accountant or lawyer as holder only the middle button stays usable, even if the pool
    // has hoods.
    states = {2, static_cast<std::uint8_t>(st.res_mode == 1 ? 1 : 0), 2};
  } else if (lt) {
    states = {pool, static_cast<std::uint8_t>(st.res_mode == 1), static_cast<std::uint8_t>(st.res_mode == 2)};
  } else {
    states = {pool, 2, 2};
  }
  const std::vector<gfx::Rect> rects = org_rec::draw_group(f, *oa, top->modes, states, o.origin.first, o.origin.second);
  o.group_zones.clear();
  for (const gfx::Rect& r : rects) o.group_zones.push_back({r.x, r.y, r.w, r.h, 0});
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (i >= 3 || states[i] != 2) push(o, rects[i], Btn::of(Btn::Kind::Mode, static_cast<std::int64_t>(i)));
}

// Mode 0 opens the pool, or closes it when it is already open on the lieutenants page. The other
// modes open the resources page, change its mode, or go back when the current mode is pressed
// again. For example, mode 1 pressed from the open pool stores that page and return_pool 1; a
// second press of mode 1 brings the pool back.
void mode_click(Organiser& o, session::Session& s, std::uint8_t m) {
  const sim::world::World& w = s.world;
  State& st = o.people;
  const std::optional<Id> card = st.card_lt;
  if (m == 0) {
    if (o.page != Page::Lieutenants || !st.pool) {
      if (o.page != Page::Lieutenants) {
        o.page = Page::Lieutenants;
        // The choice is dropped only when the page changes; opening the pool from within the
        // lieutenants page keeps it.
        st.chosen.reset();
      }
      st.res_mode = 0;
      st.shown.reset();
      st.pool = true;
      st.member_scroll = 0;
    } else {
      st.res_mode = 0;
      st.pool = false;
      if (card) st.shown = card;
    }
    return;
  }
  if (o.page != Page::Resources) {
    st.holder = card_lt(o.people, w);
    if (!st.holder) st.holder = first_lt_class(w);
    // The page and the pool state must be stored before open_resources, which overwrites o.page.
    st.res_return = o.page;
    st.return_pool = st.pool ? 1 : 0;
    open_resources(o, m);
    return;
  }
  if (m != st.res_mode) {
    // A holder of class Lieutenant is kept through a change of mode. Another holder gives way to
    // the card's lieutenant, or to the first one found.
    if (!is_lt_class(w, st.holder)) st.holder = card ? card : first_lt_class(w);
    open_resources(o, m);
    return;
  }
  // 2 means that no return is stored; 0 and 1 are the pool state to restore. Putting 2 back makes
  // each stored return serve once, and without one the click ends on the lieutenants page with the
  // pool closed.
  const std::uint8_t r = std::exchange(st.return_pool, std::uint8_t{2});
  st.res_mode = 0;
  if (r == 2) {
    o.page = Page::Lieutenants;
    st.pool = false;
    if (card) st.shown = card;
    return;
  }
  // The stored number is held to Page::Options before it is cast to a page value.
  o.page = Page(static_cast<Page::Value>(std::min<std::uint8_t>(st.res_return, Page::Options)));
  st.pool = r != 0;
  if (r != 0)
    st.shown.reset();
  else if (card)
    st.shown = card;
  // Setting o.page alone isn't all that a return to these two pages takes: their entry functions
  // run as well, after the page and pool are restored.
  if (o.page == Page::Lawyer) money::law_entry(o, s, false, 0);
  if (o.page == Page::Accountant) money::acc_entry(o, s, false, 0);
}

std::optional<Btn> move_btn(const Organiser& o, const sim::world::World& w) {
  const State& st = o.people;
  const std::optional<Id> shown = card_lt(o.people, w);
  if (!o.faults.gu3 || !st.swap || !st.swap_target || !shown || *st.swap_target == *shown) return std::nullopt;
  const Id b = *st.swap_target;
  // squad_rows stops at nine, so nine means full. Squads count too: seven direct hoods and a squad
  // of one leave no room.
  if (!live(w, b) || squad_rows(w, b).size() >= 9 || !st.chosen || *st.chosen >= w.objects.size()) return std::nullopt;
  const auto& sel = w.obj(*st.chosen);
  // The chosen person must be a hood whose owner is the shown lieutenant, so a choice left over
  // from another lieutenant or from the pool gives no button.
  if (sel.cls != Class::Hood || !sel.owner || sel.owner->id != *shown) return std::nullopt;
  return Btn::of(Btn::Kind::MoveHood, b);
}

// False has two meanings: the plans were not refused, or they were and the lieutenant's bit is
// clear. A caller can't tell a refusal from the result alone.
bool recheck(State& st, sim::world::World& w, Id lt) {
  const std::optional<Id> gang = compose::gang_object(w);
  if (!gang || lt >= w.objects.size()) return false;
  std::uint16_t serial = w.order_serial;
  const std::int32_t r = sim::plans::checks::recheck_plans_first(w, *gang, lt, serial).first;
  // The serial is written back before the result is judged, so it is kept on a refusal as well.
  w.order_serial = serial;
  // -4 is the one negative result that doesn't count as a refusal.
  if (r >= 0 || r == -4) return false;
  const bool flag = sim::world::female(w, lt);
  const char* text = nullptr;
  switch (r) {
    case -12: text = "NotEnoughGuns"; break;
    case -11: text = "CrimesPending"; break;
    case -10: text = "OnlyThisMuch"; break;
    case -8: text = "NotEnoughLand"; break;
    case -7: text = "NotEnoughMoney"; break;
    case -6: text = "NotEnoughBombs"; break;
    case -5:
    case -3: text = "NotEnoughCars"; break;
    case -2: text = "NotEnoughPeople"; break;
    case -1: text = "NotEnoughTime"; break;
    default: break;
  }
  // A refusal without a text of its own, such as -9, leaves the earlier note in place but still
  // gives the bit.
  if (text) st.check_note = std::pair<std::string, bool>(text, flag);
  return flag;
}

}  // namespace game::organiser::people
