#include "game/organiser/actions.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "game/organiser/compose.hpp"
#include "game/organiser/input.hpp"
#include "game/organiser/organiser.hpp"
#include "game/organiser/pages/clicks.hpp"
#include "game/session/session.hpp"
#include "game/views/plan/info.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/resources.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/law/election_week.hpp"
#include "sim/law/informer_sale.hpp"
#include "sim/people/hoods.hpp"
#include "sim/week/access.hpp"
#include "sim/world/world.hpp"

namespace game::organiser {

namespace {

using K = Btn::Kind;
using Class = sim::world::object::Class;
using accountant::AccBtn;
using lawyer::LawBtn;
using ltmap::MapBtn;

// A staff page's pay button: closes the page's open editor, else opens one
// on the staff member.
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

std::int32_t i32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A payload outside the ranges the pages push does nothing.
OrgOutcome out_of_range() {
  sim::core::divergence::hit(PAYLOAD_NOTE);
  return OrgOutcome::stay();
}

// p * 4 / 5, rounded down.
std::int32_t unscale(std::int32_t p) {
  const std::int64_t v = static_cast<std::int64_t>(p) * 4;
  return static_cast<std::int32_t>(v >= 0 ? v / 5 : -((-v + 4) / 5));
}

bool has_obj(const session::Session& s, std::uint32_t p) { return p < s.world.objects.size(); }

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

bool is_lieutenant(const session::Session& s, std::uint32_t p) {
  return has_obj(s, p) && s.world.obj(p).cls == Class::Lieutenant;
}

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

bool pay_closes(Organiser& o, session::Session& s, const Btn& b) {
  if (!o.people.pay) return false;
  const bool leave = b.kind == K::Page || b.kind == K::HitStreets || b.kind == K::Nav ||
                     is_sub(b, K::Acc, AccBtn::MapExpand) || is_sub(b, K::LtMap, MapBtn::Expand);
  if (o.page == Page::Lawyer && o.money.law_pay) return leave || is_sub(b, K::Law, LawBtn::Vehicles);
  if (o.page == Page::Accountant && o.money.acc_pay) return leave || is_sub(b, K::Acc, AccBtn::Vehicles);
  if (o.page == Page::Lieutenants && b.kind == K::Person) {
    const auto p = static_cast<std::uint32_t>(b.a);
    const people::PayEditor& e = *o.people.pay;
    const std::optional<std::uint32_t> lt = o.calls.card_lt(o, s);
    const bool p_lt = is_lieutenant(s, p);
    if (e.hood) return p_lt && p != lt;
    if (lt && e.person == *lt) return !p_lt || p != *lt;
    return false;
  }
  switch (b.kind) {
    case K::Person:
    case K::PayEdit:
    case K::PayStep:
    case K::LtPay:
    case K::HoodPay:
      return false;
    case K::GangSkill:
      return b.a != o.people.skill_filter[1];
    default:
      return true;
  }
}

void Organiser::close_pay(session::Session& s) {
  if (people.pay) calls.pay_close(*this, s);
  people.pay.reset();
  money.acc_pay = money.law_pay = false;
}

void Organiser::open_pay(session::Session& s, std::uint32_t p, bool hood) {
  people.pay = people::PayEditor{p, std::clamp(wage_of(s, p), 0, 999), hood};
}

std::size_t Organiser::slot_ix(session::Session& s) {
  const std::optional<std::uint32_t> lt = calls.card_lt(*this, s);
  return lt ? std::min<std::size_t>(calls.slot_of(s, *lt), 7) : 0;
}

void Organiser::close_panels(session::Session& s, std::uint8_t slot) {
  people::TabView& t = people.tabs[std::min<std::size_t>(slot, 7)];
  t.marks[std::min<std::size_t>(t.row, 8)] = false;
  t.panel2 = false;
  if (t.panel1) {
    t.panel1 = false;
    if (people.skills != 2) people.skills = 0;
  }
  if (page != Page::Recruit) return;
  if (people.chosen && is_candidate(s, *people.chosen)) people.chosen.reset();
  people.rec_pay = false;
  people.rec_return = true;
}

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

void Organiser::to_resources(std::uint32_t holder, Page from) {
  people.holder = holder;
  people.res_return = from;
  page = Page::Resources;
  people.res_from_staff = true;
  people.scroll = 0;
  status.clear();
}

OrgOutcome Organiser::bench_switch(session::Session& s, Page p) { return fire_btn(s, Btn::of(Btn::Kind::Page, p), 0, 0); }

OrgOutcome Organiser::fire_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  // 1: the layout's coordinates.
  std::tie(x, y) = scale_point(x, y);

  // 2: an open pay editor closes itself on most clicks elsewhere.
  if (people.pay && pay_closes(*this, s, b)) close_pay(s);

  // 3: resets before the action.
  if (b.kind == K::Page || b.kind == K::Nav || b.kind == K::RecCat || b.kind == K::RecScroll) people.rec_pay = false;
  if (b.kind == K::Page || b.kind == K::Nav) orders.clip_open = false;
  if (b.kind == K::Act) {
    const Act a = b.act_of();
    if (a.kind == Act::Kind::Hire || a.kind == Act::Kind::HireAll) people.rec_pay = false;
  }
  if (b.kind == K::Person && is_candidate(s, static_cast<std::uint32_t>(b.a))) people.rec_pay = false;

  // 4: the action.
  switch (b.kind) {
    case K::Page:
      if (b.a < 0 || b.a > Page::Options) return out_of_range();
      page_tab(s, static_cast<Page::Value>(b.a));
      return OrgOutcome::stay();
    case K::HitStreets:
      end_turn = 4;
      return OrgOutcome::stay();
    case K::Help:
      return OrgOutcome::of(OrgOutcome::Kind::HelpMode);
    case K::Person:
      if (!has_obj(s, static_cast<std::uint32_t>(b.a))) return out_of_range();
      person_click(s, static_cast<std::uint32_t>(b.a));
      return OrgOutcome::stay();
    case K::Group:
      people.pool = b.a == static_cast<std::int64_t>(GroupKind::Pool);
      if (people.pool)
        people.shown.reset();
      else
        people.shown = static_cast<std::uint32_t>(b.b);
      people.scroll = 0;
      people.member_scroll = 0;
      return OrgOutcome::stay();
    case K::Skills: {
      const people::TabView& t = people.tabs[slot_ix(s)];
      if (t.marks[std::min<std::size_t>(t.row, 8)])
        calls.show_squad(*this, s);
      else if (t.panel2)
        calls.show_skills(*this, s);
      return OrgOutcome::stay();
    }
    case K::SkillsMode:
      if (people.skills == 1) {
        people.skills = 0;
        people.prefer_skills = false;
        calls.show_squad(*this, s);
      } else {
        people.skills = 1;
        people.prefer_skills = true;
        calls.show_skills(*this, s);
      }
      return OrgOutcome::stay();
    case K::Scroll:
      people.scroll = std::max(0, i32(people.scroll + b.a));
      return OrgOutcome::stay();
    case K::Act:
      if (b.a < 0 || b.a > static_cast<std::int64_t>(Act::Kind::EvadeTax)) return out_of_range();
      return act_btn(s, b.act_of(), x, y);
    case K::Offer: {
      if (b.b < 0 || b.b > 4 || b.a < 0 || b.a > 7) return out_of_range();
      if (s.world.gang_slots.empty()) return OrgOutcome::stay();
      sim::gangs::roster::set_offer(s.world, player_gang(s), static_cast<std::uint32_t>(b.a),
                                    static_cast<std::uint8_t>(b.b));
      status = "Offer to " + views::plan::gang_name(s.world, static_cast<std::uint32_t>(b.a)) + ": " +
               STANCES()[static_cast<std::size_t>(b.b)];
      return OrgOutcome::stay();
    }
    case K::Nav:
      if (b.a < 0 || b.a > 7) return out_of_range();
      nav(s, static_cast<std::uint8_t>(b.a));
      return OrgOutcome::stay();
    case K::Holder:
      people.holder = static_cast<std::uint32_t>(b.a);
      status.clear();
      if (market_pick && people.market_side) {
        market_pick.reset();
        people.market_side = false;
      }
      return OrgOutcome::stay();
    case K::Market:
      people.market = b.a != 0;
      market_pick.reset();
      people.market_side = false;
      return OrgOutcome::stay();
    case K::Res:
      calls.res_act(*this, s, b.a, b.b);
      return OrgOutcome::stay();
    case K::CancelBribe: {
      const auto law = lawyer_of(s);
      if (law && b.a >= 0 && sim::gangs::resources::cancel_bribe(s.world, *law, static_cast<std::size_t>(b.a)))
        status = "Bribe cancelled.";
      return OrgOutcome::stay();
    }
    case K::Pg:
      if (b.page_btn().kind == pages::PgBtn::Kind::MapClick) {
        calls.map_click(*this, s, x, y);
        return OrgOutcome::stay();
      }
      return pages::page_click(*this, s, b.page_btn());
    case K::Ord:
      if (is_sub(b, K::Ord, orders::OrdBtn::Pick)) return order_pick(s);
      calls.ord_click(*this, s, static_cast<orders::OrdBtn>(b.a), b.b);
      return OrgOutcome::stay();
    case K::Rep:
      calls.rep_click(*this, s, static_cast<reports::RepBtn>(b.a), b.b);
      return OrgOutcome::stay();
    case K::Clip:
      calls.clip_click(*this, s, static_cast<clipboard::ClipBtn>(b.a), b.b);
      return OrgOutcome::stay();
    case K::Biz:
      calls.biz_click(*this, s, b.a, b.b & 0xFF);
      return OrgOutcome::stay();
    case K::Acc:
      acc_btn(s, b, x, y);
      return OrgOutcome::stay();
    case K::Law:
      law_btn(s, b);
      return OrgOutcome::stay();
    case K::LtMap:
      map_btn(s, b, x, y);
      return OrgOutcome::stay();
    case K::TeamLt:
      calls.lt_select_tab(*this, s, static_cast<std::uint32_t>(b.a));
      return OrgOutcome::stay();
    case K::Swap:
      people.swap = !people.swap;
      people.swap_target.reset();
      return OrgOutcome::stay();
    case K::SwapTo:
      people.swap_target = static_cast<std::uint32_t>(b.a);
      return OrgOutcome::stay();
    case K::MoveHood:
      calls.act(*this, s, Act{Act::Kind::Give, b.a});
      return OrgOutcome::stay();
    case K::RecCat:
      people.rec_cat = static_cast<std::uint8_t>(b.a);
      people.rec_scroll = 0;
      people.chosen.reset();
      people.rec_preview.reset();
      return OrgOutcome::stay();
    case K::RecScroll: {
      const std::int32_t n = static_cast<std::int32_t>(calls.rec_count(s, std::min<std::uint8_t>(people.rec_cat, 2)));
      std::int32_t& r = people.rec_scroll;
      if (b.a < 0)
        r -= 4;
      else
        r = r + 8 <= n ? r + 4 : n - 4;
      r = std::max(r, 0);
      people.rec_preview.reset();
      return OrgOutcome::stay();
    }
    case K::GangTab:
      if (people.gangs_tab == b.a && !people.informer) return OrgOutcome::stay();
      people.gangs_tab = static_cast<std::uint8_t>(b.a);
      people.gangs_scroll = 0;
      people.informer.reset();
      return OrgOutcome::stay();
    case K::GangsMap: {
      const bool was = people.gangs_map;
      people.gangs_map = !people.gangs_map;
      people.gangs_plan = false;
      if (was && !people.gangs_map) {
        const std::vector<std::uint32_t> shown = calls.gangs_shown(*this, s);
        if (!shown.empty() &&
            (!people.chosen || std::find(shown.begin(), shown.end(), *people.chosen) == shown.end()))
          people.chosen = shown.front();
      }
      return OrgOutcome::stay();
    }
    case K::GangSkill: {
      const bool gangs = page == Page::Gangs;
      std::uint8_t& f = people.skill_filter[gangs ? 0 : 1];
      if (f == b.a) return OrgOutcome::stay();
      f = static_cast<std::uint8_t>(b.a);
      (gangs ? people.gangs_scroll : people.member_scroll) = 0;
      return OrgOutcome::stay();
    }
    case K::GangScroll: {
      std::int32_t& r = page == Page::Gangs ? people.gangs_scroll : people.member_scroll;
      r = std::max(0, i32(r + b.a));
      return OrgOutcome::stay();
    }
    case K::Informer:
      people.informer = static_cast<std::uint8_t>(b.a);
      return OrgOutcome::stay();
    case K::Tick:
      if (b.a < 0 || b.a > 8) return out_of_range();
      people.ticks[static_cast<std::size_t>(b.a)] = !people.ticks[static_cast<std::size_t>(b.a)];
      return OrgOutcome::stay();
    case K::SnitchAccept:
      snitch_accept(s);
      return OrgOutcome::stay();
    case K::SnitchReject:
      people.informer.reset();
      return OrgOutcome::stay();
    case K::PayEdit:
    case K::PayStep:
    case K::LtPay:
    case K::HoodPay:
    case K::LtDemote:
      pay_btn(s, b, x, y);
      return OrgOutcome::stay();
    case K::RecPay:
      people.rec_pay = !people.rec_pay;
      return OrgOutcome::stay();
    case K::Mode:
      calls.mode_click(*this, s, static_cast<std::uint8_t>(b.a));
      return OrgOutcome::stay();
    case K::PromoteHood:
    case K::Send:
    case K::LtTabEmpty:
    case K::BoxBtn:
    case K::BoxClose:
    case K::BoxFrame:
      return OrgOutcome::stay();
  }
  return out_of_range();
}

void Organiser::page_tab(session::Session& s, Page p) {
  const Page old = page;
  page = p;
  people.scroll = 0;
  people.chosen.reset();
  status.clear();
  if (p == Page::Accountant && old != Page::Accountant) calls.acc_entry(*this, s, false, 0);
  if (p == Page::Gangs) people.gangs_map = people.gangs_plan = false;
  if (p == Page::Lawyer && old != Page::Lawyer) calls.law_entry(*this, s, false, 0);
}

void Organiser::nav(session::Session& s, std::uint8_t n) {
  const Page to = NAV_PAGES[n];
  if ((page == Page::Lieutenants || page == Page::Recruit) && n != 0)
    calls.ord_click(*this, s, orders::OrdBtn::Open, 0);
  if (to != page) {
    if (page == Page::Accountant && calls.drop_card(*this, false)) orders.clip_open = false;
    if (page == Page::Lawyer && calls.drop_card(*this, true)) {
      orders.clip_open = false;
      money.law_scroll = 0;
    }
  }
  if (page == Page::Maps) calls.placement_close(*this, s);
  switch (to) {
    case Page::Lieutenants:
      if (page >= 2) {
        if (page == Page::Maps && reports.enlarged) {
          people.side_panel = 4;
          reports.zoom = false;
        } else {
          people.side_panel = 2;
        }
        tail_pending = true;
      }
      break;
    case Page::Accountant:
      if (page != to) calls.acc_entry(*this, s, false, 0);
      break;
    case Page::Gangs:
      if (page != to) people.gangs_map = people.gangs_plan = false;
      break;
    case Page::Lawyer:
      if (page != to) calls.law_entry(*this, s, false, 0);
      break;
    case Page::News:
      pages.news.reset();
      break;
    case Page::Maps:
      if (page != to) {
        reports.enlarged = false;
        reports.zoom = false;
      }
      break;
    default:
      break;
  }
  page = to;
  people.scroll = 0;
  people.chosen.reset();
  status.clear();
}

void Organiser::person_click(session::Session& s, std::uint32_t p) {
  const bool p_lt = is_lieutenant(s, p);
  if (p_lt) calls.team_commit(*this, s);
  if (page == Page::Recruit && is_candidate(s, p)) {
    people.chosen = p;
    return;
  }
  const std::optional<std::uint32_t> lt = calls.card_lt(*this, s);
  std::vector<std::uint32_t> rows;
  if (lt) rows = calls.squad_rows(s, *lt);
  const auto at = std::find(rows.begin(), rows.end(), p);
  const bool in_squad = at != rows.end();
  if (!(page == Page::Recruit && in_squad)) people.chosen = p;
  if (p_lt) {
    const bool lt_page = page == Page::Lieutenants;
    if (lt_page) close_panels(s, lt ? calls.slot_of(s, *lt) : 0);
    people.shown = p;
    people.pool = false;
    people.card_lt = p;
    people.scroll = 0;
    if (lt_page) {
      if (people.skills == 1)
        calls.show_skills(*this, s);
      else
        calls.show_squad(*this, s);
    }
    if (lt != p && lt_page && (money.orders_view || calls.orders_open(*this))) {
      if (calls.new_order_open(*this))
        calls.order_prefer(*this, calls.shown_hood(*this, s, lt));
      else
        calls.view_open(*this, s, p);
    }
    return;
  }
  if (!in_squad) return;
  const std::uint8_t slot = lt ? calls.slot_of(s, *lt) : 0;
  people.tabs[std::min<std::size_t>(slot, 7)].row = static_cast<std::uint8_t>(std::min<std::ptrdiff_t>(at - rows.begin(), 8));
  if (calls.new_order_open(*this))
    calls.order_prefer(*this, p);
  else if (!calls.orders_open(*this))
    calls.show_member(*this, s);
}

OrgOutcome Organiser::act_btn(session::Session& s, Act a, std::int32_t x, std::int32_t y) {
  auto inside = [&](const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
  const bool in_card = std::any_of(card_rows.rbegin(), card_rows.rend(), inside);
  if (a.kind == Act::Kind::Sack || a.kind == Act::Kind::Kill) {
    std::optional<std::uint32_t> who = in_card ? calls.card_target(*this, x, y) : std::nullopt;
    if (!who) who = people.chosen;
    confirm::Placement at{1, false, 60, 185, 47, 278};
    std::int32_t width = 260;
    if (std::any_of(hood_rows.rbegin(), hood_rows.rend(), inside)) {
      at = {1, false, 492, 198, 393, 159};
      width = 258;
    } else if (page == Page::Accountant || page == Page::Lawyer) {
      at = {1, false, 60, 217, 47, 174};
    } else if (who && is_lieutenant(s, *who)) {
      at = {1, false, 60, 185, 47, 174};
    }
    calls.ask_sack_kill(*this, s, a, who, at, width);
    return OrgOutcome::stay();
  }
  if (in_card) {
    if (auto who = calls.card_target(*this, x, y)) {
      calls.act_person(*this, s, a, *who);
      return OrgOutcome::stay();
    }
  }
  calls.act(*this, s, a);
  return OrgOutcome::stay();
}

void Organiser::snitch_accept(session::Session& s) {
  const std::optional<Snitch> offer = calls.snitch(*this, s);
  if (offer && !s.world.gang_slots.empty()) {
    const std::size_t slot = std::min<std::size_t>(s.world.player_gang, s.world.gang_slots.size() - 1);
    // The price is checked again as it is paid.
    const auto g = static_cast<std::uint32_t>(slot);
    const std::int64_t cash = compose::holds_gang(s.world, g) ? sim::week::gang_data(s.world, g).cash : 0;
    if (cash < offer->price) {
      status = "Not enough cash.";
      return;
    }
    sim::law::informer::buy(s.world, offer->people, offer->amounts, people.ticks, slot, offer->price);
    status = "Paid $" + std::to_string(offer->price) + " to " + offer->first + " " + offer->last + ".";
  }
  people.informer.reset();
}

void Organiser::pay_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  switch (b.kind) {
    case K::PayEdit: {
      const bool on_chosen = people.pay && people.chosen && people.pay->person == *people.chosen;
      close_pay(s);
      if (!on_chosen && people.chosen) open_pay(s, *people.chosen, false);
      return;
    }
    case K::PayStep:
      if (people.pay) people.pay->wage = i32(std::clamp<std::int64_t>(people.pay->wage + b.a, 0, 999));
      return;
    case K::LtPay: {
      const std::optional<std::uint32_t> lt = calls.card_lt(*this, s);
      if (people.pay) {
        const bool reopen = lt && (people.pay->hood || people.pay->person != *lt);
        close_pay(s);
        if (reopen) open_pay(s, *lt, false);
      } else if (lt) {
        open_pay(s, *lt, false);
      }
      return;
    }
    case K::HoodPay: {
      std::optional<std::uint32_t> q = calls.card_target(*this, x, y);
      if (!q) q = people.chosen;
      if (people.pay && people.pay->hood) {
        if (q && *q == people.pay->person) close_pay(s);
        return;
      }
      close_pay(s);
      if (q) open_pay(s, *q, true);
      return;
    }
    case K::LtDemote: {
      close_pay(s);
      if (const auto lt = calls.card_lt(*this, s)) calls.act_person(*this, s, Act{Act::Kind::Demote, 0}, *lt);
      return;
    }
    default:
      return;
  }
}

OrgOutcome Organiser::order_pick(session::Session& s) {
  if (calls.biz_reopen(*this, s)) return OrgOutcome::stay();
  if (calls.new_order_open(*this) && calls.card_sel_open(*this)) {
    calls.clip_open_card(*this, s);
    return OrgOutcome::stay();
  }
  if (calls.clip_open_picker(*this, s)) return OrgOutcome::stay();
  if (auto ask = calls.pick_request(*this, s)) {
    OrgOutcome o = OrgOutcome::of(OrgOutcome::Kind::Pick);
    o.pick_kind = ask->kind;
    o.prompt = ask->prompt;
    return o;
  }
  return OrgOutcome::stay();
}

void Organiser::acc_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  const auto a = static_cast<AccBtn>(b.a);
  const std::optional<std::uint32_t> acc = accountant_of(s);
  switch (a) {
    case AccBtn::MapTool:
      if (b.b == 1)
        calls.plan_pick_toggle(*this, false);
      else if (b.b == 2)
        calls.plan_centre_hq(*this, s);
      else
        reports.zoom = false;
      return;
    case AccBtn::MapOverlay:
      calls.overlay_press(*this, s, static_cast<std::uint8_t>(b.b), page != Page::Maps);
      return;
    case AccBtn::MapExpand:
      page = Page::Maps;
      reports.enlarged = false;
      pages.roof_large = false;
      orders.clip_open = false;
      return;
    case AccBtn::MapClick: {
      if (scaled) std::tie(x, y) = std::pair{unscale(x), unscale(y)};
      calls.plan_click(*this, s, x, y);
      return;
    }
    case AccBtn::CloseTab:
      if (acc) close_staff_tab(s, false);
      return;
    case AccBtn::AuditOrder:
      calls.audit_open(*this, s);
      return;
    case AccBtn::Card:
      return;
    case AccBtn::Vehicles:
      if (acc) to_resources(*acc, Page::Accountant);
      return;
    case AccBtn::Biz:
      calls.biz_sheet(*this, s, b.b, b.c);
      return;
    case AccBtn::Pay:
      staff_pay(*this, s, money.acc_pay, acc);
      return;
    case AccBtn::Fire: {
      const bool law_card =
          (page == Page::Lawyer || (page == Page::Maps && map_return_page == Page::Lawyer)) && calls.law_card_kind(*this);
      if (law_card) return;
      const std::optional<std::uint32_t> law = lawyer_of(s);
      if (!law || !money.payroll) return;
      sim::gangs::resources::cancel_bribe_of(s.world, *law, *money.payroll);
      money.payroll.reset();
      orders.clip.open_payroll(s);
      if (!orders.clip.is_open) {
        orders.clip_second = false;
        close_staff_tab(s, page == Page::Lawyer);
        if (page == Page::Lawyer) money.law_side = 2;
      }
      return;
    }
    default:
      if (b.a < 0 || b.a > static_cast<std::int64_t>(AccBtn::Pay)) {
        out_of_range();
        return;
      }
      calls.card_btn(*this, s, a, b.b);
      return;
  }
}

void Organiser::law_btn(session::Session& s, const Btn& b) {
  const auto l = static_cast<LawBtn>(b.a);
  const std::optional<std::uint32_t> law = lawyer_of(s);
  switch (l) {
    case LawBtn::CloseTab:
      if (law) close_staff_tab(s, true);
      return;
    case LawBtn::Pay:
      staff_pay(*this, s, money.law_pay, law);
      return;
    case LawBtn::Vehicles:
      if (law) to_resources(*law, Page::Lawyer);
      return;
    case LawBtn::Reports:
      if (!money.orders_view) return;
      if (calls.drop_card(*this, true)) {
        orders.clip_open = false;
        money.law_scroll = 0;
      }
      calls.law_jobs(*this, s, false);
      close_staff_tab(s, true);
      money.orders_view = false;
      return;
    case LawBtn::Orders:
      if (money.orders_view) return;
      close_staff_tab(s, true);
      money.orders_view = true;
      calls.law_jobs(*this, s, true);
      return;
    case LawBtn::Tab:
      law_tab(s, law, b.b);
      return;
    case LawBtn::Cat: {
      if (!money.orders_view || !law || b.b < 0 || b.b > 3) return;
      const std::uint32_t slot =
          static_cast<std::uint32_t>(std::min<std::size_t>(s.world.player_gang, s.world.gang_slots.size() - 1));
      std::uint8_t kind = 25;
      if (b.b == 1) {
        kind = 26;
        const std::array<std::uint8_t, 11> states = calls.police_kinds(*this, s);
        const auto free = std::find_if(states.begin(), states.end(), [](std::uint8_t v) { return v != 2; });
        money.police_kind = free == states.end() ? 0 : static_cast<std::uint8_t>(free - states.begin());
      } else if (b.b == 2) {
        kind = sim::week::gang_data(s.world, slot).lawyer_weeks != 0 ? 30 : 27;
      } else if (b.b == 3) {
        const auto race = sim::law::election_week::load(s.world);
        const std::uint32_t g = player_gang(s);
        kind = std::any_of(race.slots.begin() + 2, race.slots.end(), [&](auto c) { return c == g; }) ? 29 : 28;
      }
      calls.law_card_open(*this, s, *law, kind);
      return;
    }
    case LawBtn::Crime:
      if (calls.law_card_kind(*this) == 26) break;
      if (money.crimes_view && money.crime_kind != b.b) {
        money.crime_kind = static_cast<std::uint8_t>(std::clamp<std::int64_t>(b.b, 0, 255));
        money.crime_pos = 0;
      }
      return;
    case LawBtn::Prev:
    case LawBtn::Next:
      if (money.legal_view || !money.crimes_view) break;
      if (l == LawBtn::Prev) {
        money.crime_pos = std::max(0, money.crime_pos - 1);
      } else {
        static constexpr std::array<std::uint8_t, 11> TYPES = {17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 28};
        const std::size_t n = calls.crime_entries(s, TYPES[std::min<std::size_t>(money.crime_kind, 10)]);
        if (static_cast<std::size_t>(money.crime_pos) + 1 < n) ++money.crime_pos;
      }
      return;
    default:
      if (b.a < 0 || b.a > static_cast<std::int64_t>(LawBtn::Vehicles)) {
        out_of_range();
        return;
      }
      break;
  }
  calls.law_btn(*this, s, l, b.b);
}

void Organiser::law_tab(session::Session& s, std::optional<std::uint32_t> law, std::int64_t t) {
  if (money.orders_view) return;
  if (t < 0 || t > 5) {
    out_of_range();
    return;
  }
  if (money.staff_tab == t) {
    if (law) close_staff_tab(s, true);
    return;
  }
  close_staff_tab(s, true);
  money.staff_tab = static_cast<std::uint8_t>(t);
  switch (t) {
    case 0:
    case 3:
      money.tab_panel = true;
      money.law_side = 8;
      return;
    case 1:
      money.clip_had_focus = editor_focus(*this);
      orders.clip.open_squealers(s);
      if (!orders.clip.is_open)
        close_staff_tab(s, true);
      else
        money.clip_pos = 0;
      return;
    case 2: {
      money.crimes_view = true;
      const std::array<std::uint32_t, 11> counts = calls.crime_counts(s);
      const auto first = std::find_if(counts.begin(), counts.end(), [](std::uint32_t c) { return c != 0; });
      money.crime_kind = first == counts.end() ? 0 : static_cast<std::uint8_t>(first - counts.begin());
      money.crime_pos = 0;
      return;
    }
    case 4:
      calls.legal_open(*this, s);
      return;
    default:
      orders.clip.open_payroll(s);
      if (!orders.clip.is_open)
        close_staff_tab(s, true);
      else
        money.law_side = 4;
      return;
  }
}

void Organiser::map_btn(session::Session& s, const Btn& b, std::int32_t x, std::int32_t y) {
  switch (static_cast<MapBtn>(b.a)) {
    case MapBtn::Tool:
      if (b.b == 2) {
        calls.roof_centre_hq(*this, s);
      } else if (b.b == 0) {
        switch (page) {
          case Page::Maps:
            reports.enlarged = false;
            break;
          case Page::Lawyer:
            reports.zoom = false;
            money.law_side = 2;
            break;
          case Page::Gangs:
            reports.zoom = false;
            people.gangs_map = people.gangs_plan = true;
            break;
          case Page::Accountant:
            reports.zoom = false;
            money.acc_side = 2;
            break;
          default:
            people.side_panel = 2;
            tail_pending = true;
            break;
        }
      }
      return;
    case MapBtn::Overlay:
      calls.overlay_press(*this, s, static_cast<std::uint8_t>(b.b), page == Page::Maps);
      return;
    case MapBtn::Expand:
      // The rooftop form enlarged onto the maps page, and back.
      if (page != Page::Maps) {
        page = Page::Maps;
        reports.enlarged = true;
        pages.roof_large = true;
        orders.clip_open = false;
        return;
      }
      reports.enlarged = false;
      pages.roof_large = false;
      reports.zoom = false;
      switch (map_return_page) {
        case Page::Accountant:
          page = Page::Accountant;
          calls.acc_entry(*this, s, true, 4);
          break;
        case Page::Gangs:
          page = Page::Gangs;
          people.gangs_map = true;
          people.gangs_plan = false;
          break;
        case Page::Lawyer:
          page = Page::Lawyer;
          calls.law_entry(*this, s, true, 4);
          break;
        default:
          page = Page::Lieutenants;
          people.side_panel = 4;
          break;
      }
      return;
    case MapBtn::Client:
      if (scaled) std::tie(x, y) = std::pair{unscale(x), unscale(y)};
      calls.roof_click(*this, s, x, y);
      return;
  }
  out_of_range();
}

}  // namespace game::organiser
