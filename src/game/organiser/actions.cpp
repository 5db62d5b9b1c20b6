/*
 * Routes a click on an organiser button to its effect and keeps the pay editor, staff tabs and
 * side panels consistent while it does so. fire_btn scales the point, closes and resets what the
 * click makes stale, then offers the button to the shown page and after that to the action tables;
 * the handlers for the frame's own buttons stand at the end. They check the payload b.a before
 * using it and answer out_of_range() if it doesn't fit. The open editor lives in people.pay, with
 * money.acc_pay and money.law_pay marking it as a staff page's.
 */
#include "game/organiser/base/actions.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/lawyer_records.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/organiser/base/orders/card_state.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/viewed.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/base/page_types.hpp"
#include "game/organiser/people/card.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/roster.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/organiser/people/team_name.hpp"
#include "game/session/session.hpp"
#include "sim/core/divergence.hpp"
#include "sim/people/hoods.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace {

using K = Btn::Kind;
using Class = sim::world::object::Class;
using accountant::AccBtn;
using lawyer::LawBtn;
using ltmap::MapBtn;

std::int32_t i32(std::int64_t v) { return clamp32(v); }

// Guards object numbers that come from button payloads: a payload of -1 cast to unsigned is
// 0xFFFFFFFF and fails here.
bool has_obj(const session::Session& s, std::uint32_t p) { return p < s.world.objects.size(); }

// A view into the world's list, not a copy. It is empty when there are no gang slots or the
// player's gang is no object, so callers need no test of their own.
std::span<const std::uint32_t> gang_list(const session::Session& s, std::string_view field) {
  if (s.world.gang_slots.empty()) return {};
  const std::uint32_t g = player_gang(s);
  if (!has_obj(s, g)) return {};
  return s.world.obj(g).child_list(field);
}

// The gang's first staff member of the list ("t1a" accountants, "t1b" lawyers).
std::optional<std::uint32_t> staff(const session::Session& s, std::string_view field) {
  auto l = gang_list(s, field);
  if (l.empty()) return std::nullopt;
  return l.front();
}

bool is_sub(const Btn& b, K k, auto e) { return b.kind == k && b.a == static_cast<std::int64_t>(e); }

std::int32_t wage_of(const session::Session& s, std::uint32_t p) {
  if (!has_obj(s, p)) return 0;
  auto w = sim::people::hoods::wage_state(s.world, p);
  return w ? w->wage_paid : 0;
}

}  // namespace

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Toggles a staff page's editor. close_pay clears both staff flags, and `open` may be one of them,
// so it is set only after that call. With nothing open and nobody to pay, nothing happens.
void staff_pay(Organiser& o, session::Session& s, bool& open, std::optional<std::uint32_t> who) {
  if (open) {
    open = false;
    o.close_pay(s);
  } else if (who) {
    o.close_pay(s);
    o.open_pay(s, *who, false);
    open = true;
  }
}

// Takes four fifths, rounded down on both sides of zero: 7 gives 28 / 5 = 5, and -1 gives -1 where
// plain division would give 0.
std::int32_t unscale(std::int32_t p) {
  const std::int64_t v = static_cast<std::int64_t>(p) * 4;
  return static_cast<std::int32_t>(v >= 0 ? v / 5 : -((-v + 4) / 5));
}

// The common answer for a payload out of range or a button without an action: it is noted as a
// divergence and the organiser stays open.
OrgOutcome out_of_range() {
  sim::core::divergence::hit(PAYLOAD_NOTE);
  return OrgOutcome::stay();
}

bool is_lieutenant(const session::Session& s, std::uint32_t p) {
  return has_obj(s, p) && s.world.obj(p).cls == Class::Lieutenant;
}

// The range test comes first so that is_dead gets a valid number.
bool is_candidate(const session::Session& s, std::uint32_t p) {
  if (!has_obj(s, p) || s.world.is_dead(p)) return false;
  auto any = gang_list(s, sim::world::link_names::ANY);
  return std::find(any.begin(), any.end(), p) != any.end();
}

std::optional<std::uint32_t> accountant_of(const session::Session& s) { return staff(s, sim::world::link_names::ACCOUNTANT); }
// A lawyer whose slot is dead is no lawyer.
std::optional<std::uint32_t> lawyer_of(const session::Session& s) {
  const auto l = staff(s, sim::world::link_names::LAWYER);
  return l && !s.world.is_dead(*l) ? l : std::nullopt;
}

std::size_t lieutenant_count(const session::Session& s) {
  return gang_list(s, sim::world::link_names::LIEUTENANTS_A).size() + gang_list(s, sim::world::link_names::LIEUTENANTS_B).size();
}

// Decides, before the action runs, whether a click ends the open pay editor. The staff pages close
// it only on a short list of buttons; elsewhere the rule is reversed and a click closes it unless
// listed.
bool pay_closes(Organiser& o, session::Session& s, const Btn& b) {
  if (!o.people.pay) return false;
  const bool leave = b.kind == K::Page || b.kind == K::HitStreets || b.kind == K::Nav ||
                     is_sub(b, K::Acc, AccBtn::MapExpand) || is_sub(b, K::LtMap, MapBtn::Expand);
  if (o.page == Page::Lawyer && o.money.law_pay) return leave || is_sub(b, K::Law, LawBtn::Vehicles);
  if (o.page == Page::Accountant && o.money.acc_pay) return leave || is_sub(b, K::Acc, AccBtn::Vehicles);
  if (o.page == Page::Lieutenants && b.kind == K::Person) {
    const auto p = static_cast<std::uint32_t>(b.a);
    const people::PayEditor& e = *o.people.pay;
    const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
    const bool p_lt = is_lieutenant(s, p);
    // With no lieutenant on the card `lt` is empty and compares unequal, so a click on any
    // lieutenant closes a hood's editor.
    if (e.hood) return p_lt && p != lt;
    // The lieutenant's own editor survives only a click on that same lieutenant.
    if (lt && e.person == *lt) return !p_lt || p != *lt;
    return false;
  }
  switch (b.kind) {
    case K::Person:
    case K::PayEdit:
    case K::PayStep:
    case K::LtPay:
    case K::HoodPay:
      // The pay buttons must find the editor still open, since pay_btn toggles it: closed here, a
      // second click would open it again instead of closing it.
      return false;
    case K::GangSkill:
      // Choosing the filter that is already set changes nothing, so the editor stays.
      return b.a != o.people.skill_filter[1];
    default:
      return true;
  }
}

// pay_close runs while people.pay still holds the editor, and only then is it dropped. The flags
// are cleared even when no editor was open.
void Organiser::close_pay(session::Session& s) {
  if (people.pay) people::pay_close(*this, s);
  people.pay.reset();
  money.acc_pay = money.law_pay = false;
}

// Starts from the paid wage, held to the same 0 to 999 as the steps in pay_btn. It replaces an
// editor without running pay_close, so call close_pay first if one may be open.
void Organiser::open_pay(session::Session& s, std::uint32_t p, bool hood) {
  people.pay = people::PayEditor{p, std::clamp(wage_of(s, p), 0, 999), hood};
}

// Index of the card's lieutenant among the eight tabs, or 0 when the card has none.
std::size_t Organiser::slot_ix(session::Session& s) {
  const std::optional<std::uint32_t> lt = people::card_lt(people, s.world);
  return lt ? std::min<std::size_t>(people::slot_of(s.world, *lt), 7) : 0;
}

void Organiser::close_panels(session::Session& s, std::uint8_t slot) {
  people::TabView& t = people.tabs[std::min<std::size_t>(slot, 7)];
  // Both indexes are capped, slot at 7 and row at 8, so an odd value touches the last entry and
  // not memory beyond it.
  t.marks[std::min<std::size_t>(t.row, 8)] = false;
  t.panel2 = false;
  if (t.panel1) {
    t.panel1 = false;
    // Skills view 2 is kept; the other values fall back to 0.
    if (people.skills != 2) people.skills = 0;
  }
  // The rest is for the recruit page: a chosen candidate is let go, while a chosen person who is
  // no candidate stays.
  if (page != Page::Recruit) return;
  if (people.chosen && is_candidate(s, *people.chosen)) people.chosen.reset();
  people.rec_pay = false;
  people.rec_return = true;
}

// Undoes what the open staff tab had switched on. The same tab number means different things on
// the two pages: tab 2 resets the payroll for the accountant but the crimes view and its marks for
// the lawyer. Without an open tab it does nothing, so it can be called twice.
void Organiser::close_staff_tab(session::Session& s, bool lawyer_page) {
  if (!money.staff_tab) return;
  const std::uint8_t t = *money.staff_tab;
  (void)s;
  auto clip_off = [&](bool second) {
    orders.clip_open = false;
    if (second) orders.clip_second = false;
  };
  if (!lawyer_page) {
    switch (t) {
      case 0:
        money.tab_panel = money.tab_panel2 = false;
        money.acc_side = 2;
        break;
      case 1:
        clip_off(false);
        break;
      case 2:
        clip_off(true);
        money.payroll.reset();
        break;
      default:
        money.tab_panel = false;
        break;
    }
  } else {
    switch (t) {
      case 0:
      case 3:
        money.tab_panel = false;
        money.law_side = 2;
        break;
      case 1:
        clip_off(true);
        break;
      case 2:
        money.crimes_view = false;
        money.clip_pos = 0;
        money.law_scroll = 0;
        money.law_marks.clear();
        break;
      case 4:
        money.legal_view = false;
        money.law_scroll = 0;
        money.law_marks.clear();
        break;
      default:
        clip_off(true);
        money.payroll.reset();
        break;
    }
  }
  money.staff_tab.reset();
}

// Goes through fire_btn as a page click at point 0, 0, so the editor and resets are handled as for
// a real click.
OrgOutcome Organiser::bench_switch(session::Session& s, Page p) { return fire_btn(s, Btn::of(Btn::Kind::Page, p), 0, 0); }

// The order matters: pay_closes judges by the page, the card and the filter as they were before
// the click, and the action may change all three.
OrgOutcome Organiser::fire_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  // 1: the layout's coordinates.
  std::tie(x, y) = scale_point(x, y);

  // 2: an open pay editor closes itself on most clicks elsewhere.
  if (people.pay && pay_closes(*this, s, b)) close_pay(s);

  // 3: resets before the action.
  if (b.kind == K::Page || b.kind == K::Nav || b.kind == K::RecCat || b.kind == K::RecScroll) people.rec_pay = false;
  // Only the open flag is cleared here; clip_second is left to close_staff_tab.
  if (b.kind == K::Page || b.kind == K::Nav) orders.clip_open = false;
  if (b.kind == K::Act) {
    const Act a = b.act_of();
    if (a.kind == Act::Kind::Hire || a.kind == Act::Kind::HireAll) people.rec_pay = false;
  }
  if (b.kind == K::Person && is_candidate(s, static_cast<std::uint32_t>(b.a))) people.rec_pay = false;

  // 4: the action: the shown page's, else from the tables of the other
  // pages and the panels.
  if (const std::optional<OrgOutcome> out = family(page).click(*this, s, page, b, x, y)) return *out;
  if (const Action act = action_of(b.kind)) return act(*this, s, b, x, y);
  return out_of_range();
}

namespace {

// The accountant's and lawyer's entry code runs only when coming from another page, so `old` is
// taken before o.page is overwritten. A click on the tab already shown still resets the scroll,
// the chosen person and the status.
void page_tab(Organiser& o, session::Session& s, Page p) {
  const Page old = o.page;
  o.page = p;
  o.people.scroll = 0;
  o.people.chosen.reset();
  o.status.clear();
  if (p == Page::Accountant && old != Page::Accountant) money::acc_entry(o, s, false, 0);
  if (p == Page::Gangs) o.people.gangs_map = o.people.gangs_plan = false;
  if (p == Page::Lawyer && old != Page::Lawyer) money::law_entry(o, s, false, 0);
}

void nav_to(Organiser& o, session::Session& s, std::uint8_t n) {
  // `n` is not checked here; on_nav lets only 0 to 7 through.
  const Page to = NAV_PAGES[n];
  const Page from = o.page;
  // The old page closes before the new one opens, and o.page still names the old one during both
  // calls.
  o.family(from).close(o, s, from, to);
  o.family(to).open(o, s, to, from);
  o.page = to;
  o.people.scroll = 0;
  o.people.chosen.reset();
  o.status.clear();
}

void person_click(Organiser& o, session::Session& s, std::uint32_t p) {
  const bool p_lt = is_lieutenant(s, p);
  // Comes before the card moves to another lieutenant further down.
  if (p_lt) people::team_commit(o.people, s);
  if (o.page == Page::Recruit && is_candidate(s, p)) {
    o.people.chosen = p;
    return;
  }
  // The lieutenant shown before the click; below it tells whose panels to close and whether the
  // card has really changed.
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  std::vector<std::uint32_t> rows;
  if (lt) rows = people::squad_rows(s.world, *lt);
  const auto at = std::find(rows.begin(), rows.end(), p);
  const bool in_squad = at != rows.end();
  // On the recruit page a click on a squad member only moves the row and leaves the chosen person
  // as is.
  if (!(o.page == Page::Recruit && in_squad)) o.people.chosen = p;
  if (p_lt) {
    const bool lt_page = o.page == Page::Lieutenants;
    if (lt_page) o.close_panels(s, lt ? people::slot_of(s.world, *lt) : 0);
    o.people.shown = p;
    o.people.pool = false;
    o.people.card_lt = p;
    o.people.scroll = 0;
    if (lt_page) {
      if (o.people.skills == 1)
        people::show_skills(o, s);
      else
        people::show_squad(o, s);
    }
    // Clicking the lieutenant already shown leaves the orders alone. For another one, a new order
    // being written is kept and only its preferred hood is updated; otherwise the view is opened
    // for the new lieutenant at the same place.
    if (lt != p && lt_page && (o.money.orders_view || o.orders.card_open)) {
      if (orders::new_order_open(o.orders))
        orders::order_prefer(o.orders, people::shown_hood(o.people, s.world, lt));
      else
        orders::view_open(o, s, p, o.orders.ord.view_at);
    }
    return;
  }
  if (!in_squad) return;
  const std::uint8_t slot = lt ? people::slot_of(s.world, *lt) : 0;
  // The row is the person's place in the squad, capped at 8: index 3 gives 3, index 11 gives 8.
  o.people.tabs[std::min<std::size_t>(slot, 7)].row = static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(at - rows.begin(), 8));
  if (orders::new_order_open(o.orders))
    orders::order_prefer(o.orders, p);
  else if (!o.orders.card_open)
    people::show_member(o, s);
}

// Sack and Kill first put up a question box; other acts are carried out at once, on the person
// under the click if a card row has one.
OrgOutcome act_btn(Organiser& o, session::Session& s, Act a, std::int32_t x, std::int32_t y) {
  // The right and bottom edges are outside: with x 10 and w 5, points 10 to 14 count.
  auto inside = [&](const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  const bool in_card = std::any_of(o.card_rows.rbegin(), o.card_rows.rend(), inside);
  if (a.kind == Act::Kind::Sack || a.kind == Act::Kind::Kill) {
    std::optional<std::uint32_t> who = in_card ? orders::card_target(o.people.act_rows, x, y) : std::nullopt;
    // A click outside the card rows, or on a row without a person, falls back to the chosen one,
    // who may also be missing.
    if (!who) who = o.people.chosen;
    confirm::Placement at{1, false, 60, 185, 47, 278};
    std::int32_t width = 260;
    // Where the box appears is settled in this order: hood rows, then a staff page, then a
    // lieutenant, else the default above.
    if (std::any_of(o.hood_rows.rbegin(), o.hood_rows.rend(), inside)) {
      at = {1, false, 492, 198, 393, 159};
      width = 258;
    } else if (o.page == Page::Accountant || o.page == Page::Lawyer) {
      at = {1, false, 60, 217, 47, 174};
    } else if (who && is_lieutenant(s, *who)) {
      at = {1, false, 60, 185, 47, 174};
    }
    people::ask_sack_kill(o, s, a, who, at, width);
    return OrgOutcome::stay();
  }
  if (in_card) {
    if (auto who = orders::card_target(o.people.act_rows, x, y)) {
      people::act_on(o, s, a, *who);
      return OrgOutcome::stay();
    }
  }
  // Also reached from inside the card when no person lies under the point.
  people::act(o, s, a);
  return OrgOutcome::stay();
}

void pay_btn(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  switch (b.kind) {
    case K::PayEdit: {
      // Must be worked out before close_pay, which drops the editor it looks at.
      const bool on_chosen = o.people.pay && o.people.chosen && o.people.pay->person == *o.people.chosen;
      o.close_pay(s);
      if (!on_chosen && o.people.chosen) o.open_pay(s, *o.people.chosen, false);
      return;
    }
    case K::PayStep:
      // The result is held to 0 to 999: a wage of 995 with a step of 10 becomes 999. Without an
      // open editor the step is ignored.
      if (o.people.pay) o.people.pay->wage = i32(std::clamp<std::int64_t>(o.people.pay->wage + b.a, 0, 999));
      return;
    case K::LtPay: {
      const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
      if (o.people.pay) {
        // An editor open for a hood or another person switches to the lieutenant; his own just
        // closes.
        const bool reopen = lt && (o.people.pay->hood || o.people.pay->person != *lt);
        o.close_pay(s);
        if (reopen) o.open_pay(s, *lt, false);
      } else if (lt) {
        o.open_pay(s, *lt, false);
      }
      return;
    }
    case K::HoodPay: {
      std::optional<std::uint32_t> q = orders::card_target(o.people.act_rows, x, y);
      if (!q) q = o.people.chosen;
      if (o.people.pay && o.people.pay->hood) {
        // With a hood's editor open, only a click on that same hood closes it; another hood's
        // button does nothing.
        if (q && *q == o.people.pay->person) o.close_pay(s);
        return;
      }
      o.close_pay(s);
      if (q) o.open_pay(s, *q, true);
      return;
    }
    case K::LtDemote: {
      // The editor goes first, since it may belong to the lieutenant about to be demoted.
      o.close_pay(s);
      if (const auto lt = people::card_lt(o.people, s.world)) people::act_on(o, s, Act{Act::Kind::Demote, 0}, *lt);
      return;
    }
    default:
      return;
  }
}


OrgOutcome on_page(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  // Tested before the cast, so page_tab never gets a value outside the enumeration's range.
  if (b.a < 0 || b.a > Page::Options) return out_of_range();
  page_tab(o, s, static_cast<Page::Value>(b.a));
  return OrgOutcome::stay();
}

OrgOutcome on_hit_streets(Organiser& o, session::Session&, const Btn&, std::int32_t, std::int32_t) {
  o.end_turn = 4;
  return OrgOutcome::stay();
}

OrgOutcome on_help(Organiser&, session::Session&, const Btn&, std::int32_t, std::int32_t) {
  return OrgOutcome::of(OrgOutcome::Kind::HelpMode);
}

OrgOutcome on_person(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  if (!has_obj(s, static_cast<std::uint32_t>(b.a))) return out_of_range();
  person_click(o, s, static_cast<std::uint32_t>(b.a));
  return OrgOutcome::stay();
}

OrgOutcome on_scroll(Organiser& o, session::Session&, const Btn& b, std::int32_t, std::int32_t) {
  // The sum is held to 32 bits and then to 0 or more. There is no upper limit here.
  o.people.scroll = std::max(0, i32(o.people.scroll + b.a));
  return OrgOutcome::stay();
}

OrgOutcome on_act(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  if (b.a < 0 || b.a > static_cast<std::int64_t>(Act::Kind::EvadeTax)) return out_of_range();
  return act_btn(o, s, b.act_of(), x, y);
}

OrgOutcome on_nav(Organiser& o, session::Session& s, const Btn& b, std::int32_t, std::int32_t) {
  if (b.a < 0 || b.a > 7) return out_of_range();
  nav_to(o, s, static_cast<std::uint8_t>(b.a));
  return OrgOutcome::stay();
}

OrgOutcome on_pay(Organiser& o, session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  pay_btn(o, s, b, x, y);
  return OrgOutcome::stay();
}

// Buttons that only register their area: the boxes' (handled before the
// frame fires), and areas that take drops or hovers.
OrgOutcome on_nothing(Organiser&, session::Session&, const Btn&, std::int32_t, std::int32_t) {
  return OrgOutcome::stay();
}

// The on_nothing rows are needed: a kind without an action ends in out_of_range() and would be
// noted as a divergence.
constexpr std::array<ButtonRow, 18> FRAME_BUTTONS = {{
    {K::Page, on_page},
    {K::HitStreets, on_hit_streets},
    {K::Help, on_help},
    {K::Person, on_person},
    {K::Scroll, on_scroll},
    {K::Act, on_act},
    {K::Nav, on_nav},
    {K::PayEdit, on_pay},
    {K::PayStep, on_pay},
    {K::LtPay, on_pay},
    {K::HoodPay, on_pay},
    {K::LtDemote, on_pay},
    {K::PromoteHood, on_nothing},
    {K::Send, on_nothing},
    {K::LtTabEmpty, on_nothing},
    {K::BoxBtn, on_nothing},
    {K::BoxClose, on_nothing},
    {K::BoxFrame, on_nothing},
}};

}  // namespace

std::span<const ButtonRow> frame_buttons() { return FRAME_BUTTONS; }

}  // namespace game::organiser
