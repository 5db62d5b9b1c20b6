#include "game/organiser/reports/clicks.hpp"

#include <string>

#include "formats/save/report.hpp"
#include "game/commands/command.hpp"
#include "game/org_art/org_art.hpp"
#include "game/organiser/base/actions.hpp"
#include "game/organiser/base/boxes.hpp"
#include "game/organiser/base/compose.hpp"
#include "game/organiser/base/hotkeys.hpp"
#include "game/organiser/money/accountant_records.hpp"
#include "game/organiser/money/accountant_map.hpp"
#include "game/organiser/money/audit.hpp"
#include "game/organiser/money/lawyer_records.hpp"
#include "game/organiser/base/orders/commands.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/hoods.hpp"
#include "game/organiser/base/reports/entries.hpp"
#include "game/session/session.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"
#include "sim/orders/order_issue.hpp"
#include "sim/orders/order_queue.hpp"
#include "sim/plans/staff_jobs.hpp"
#include "sim/world/grid.hpp"

namespace game::organiser::reports {

namespace {

namespace report = formats::save::report;
using K = RepBtn;

// The gang slot whose entries the tabs list.
std::uint8_t shown_slot(const RepUi& u, const sim::world::World& w) {
  return u.gang.value_or(static_cast<std::uint8_t>(compose::player_slot(w)));
}

void drop_further(RepUi& u) {
  u.list.reset();
  u.selection = 0;
  u.scroll = 0;
  u.extra = 0;
}

void close_tab(RepUi& u) {
  u.tab_open = false;
  u.card = false;
  drop_further(u);
}

void open_tab(RepUi& u, const sim::world::World& w, std::uint8_t tab) {
  close_tab(u);
  u.list = tab_list(w, shown_slot(u, w), tab);
  // A tab without entries does not open.
  if (u.list->empty()) {
    u.list.reset();
    return;
  }
  u.tab_open = true;
  u.tab = tab;
  u.card = true;
}

// The recruit list takes the page: the candidates are its subject again,
// on the first category that has any.
void recruit_list(Organiser& o, session::Session& s, bool gu27) {
  people::State& p = o.people;
  if (p.chosen && is_candidate(s, *p.chosen)) p.chosen.reset();
  p.rec_pay = false;
  p.rec_return = false;
  const std::uint8_t shown = p.rec_preview.value_or(p.rec_cat);
  p.rec_cat = people::rec_first_cat(s.world);
  p.rec_preview.reset();
  if (!gu27 && shown != p.rec_cat) p.rec_preview = shown;
  o.page = Page::Recruit;
}

// The entry in the open list that the panel shows.
std::optional<std::uint32_t> shown_entry(const RepUi& u) {
  if (!u.list || u.selection >= u.list->size()) return std::nullopt;
  return (*u.list)[u.selection];
}

// A staff page entered as its page tab enters it.
void staff_page(Organiser& o, session::Session& s, Page p) {
  o.page = p;
  o.people.scroll = 0;
  o.people.chosen.reset();
  o.status.clear();
  if (p == Page::Accountant)
    money::acc_entry(o, s, false, 0);
  else
    money::law_entry(o, s, false, 0);
}

// Opens the job card on the crime type, from the reported order when given;
// the new card takes the place of a viewed order.
void open_card(Organiser& o, session::Session& s, std::uint8_t crime,
               const std::optional<sim::orders::order_issue::PlanLine>& from) {
  orders::card_open(o, s, crime, from);
  if (o.orders.ord.job_card) {
    o.orders.ord.viewed.reset();
    o.orders.card_open = true;
  }
}

// Takes the reported order up again: the staff pages for their own jobs,
// the job card for the rest.
void take_up(Organiser& o, session::Session& s, std::size_t entry) {
  const report::ReportObject* order = order_in(s.world.game.report.entries[entry]);
  const std::uint8_t crime = order->order_type;
  if (crime == sim::orders::accountant::AUDIT)
    staff_page(o, s, Page::Accountant);
  else if (const std::uint8_t c = orders::class_of(crime); c >= 25 && c <= 30)
    staff_page(o, s, Page::Lawyer);
  else
    open_card(o, s, crime, entry_line(s.world, entry));
}

// An audit or a lawyer's job: retried through its staff member.
bool staff_job(std::uint8_t crime) {
  const std::uint8_t c = orders::class_of(crime);
  return crime == sim::orders::accountant::AUDIT || (c >= 25 && c <= 30);
}

// Gives a reported staff job to its staff member again and asks the retry
// box; a staff member who is missing or refuses it leaves the entry marked.
void retry_staff(Organiser& o, session::Session& s, std::size_t entry) {
  namespace oi = sim::orders::order_issue;
  sim::world::World& w = s.world;
  const report::ReportObject& order = *order_in(w.game.report.entries[entry]);
  const std::uint8_t crime = order.order_type;
  const bool lawyer = crime != sim::orders::accountant::AUDIT;
  const std::optional<std::uint32_t> staff = lawyer ? money::lawyer(w) : money::accountant(w);
  const std::optional<std::uint32_t> target = entry_view(w, entry);
  // The report's copy carries the retry mark; the job given again does not.
  const auto flags = static_cast<std::uint16_t>((order.flags_lo | order.flags_hi << 8) & ~0x40);
  const char* refused = lawyer ? "The lawyer cannot do that." : "The accountant cannot do that.";
  if (!staff || w.is_dead(*staff) || (lawyer && w.obj(*staff).cls != sim::world::object::Class::Lawyer)) {
    o.status = refused;
    return;
  }
  std::uint32_t job = 0;
  bool again = false;
  if (lawyer) {
    const commands::Outcome r = commands::apply(
        s, commands::QueueLawyerJob{*staff, orders::class_of(crime), static_cast<std::int32_t>(order.value), std::nullopt,
                                    flags, target});
    job = r ? static_cast<std::uint32_t>(r->plan) : 0;
    again = r && r->queued;
  } else {
    if (!target) {
      o.status = refused;
      return;
    }
    const commands::Outcome r = commands::apply(s, commands::QueueAudit{*staff, *target, flags});
    if (!r) {
      o.status = refused;
      return;
    }
    again = r->queued;
  }
  confirm::Ask ask = confirm::Ask::of(confirm::Ask::Kind::StaffRetry);
  ask.person = *staff;
  ask.action = static_cast<std::int32_t>(entry);
  ask.flag = lawyer ? 1 : 0;
  ask.plan = job;
  // A job already queued asks as the cards ask for a repeated job.
  std::string text = again ? std::string(org_art::exe_text_at(money::AGAIN_TEXT, 128).value_or("")) : RETRY_ASK;
  o.open_box(ask, std::move(text), 200, 200, 4);
}

// The smaller area the plan store offered for this entry becomes the
// card's area, within the card's targets; it is used once.
void take_retry_area(State& r, orders::State& orders_state, session::Session& s, std::size_t entry) {
  orders::OrdUi& u = orders_state.ord;
  if (r.retry_entry != entry || r.retry_area.empty() || !u.job_card || u.viewed) return;
  orders::CardSel& card = *u.job_card;
  orders::BitGrid area = orders::tile_grid(s.world);
  const bool any_target = !orders::cells(card.target_set).empty();
  for (const auto& [x, y] : r.retry_area)
    if (!any_target || sim::world::gbit(card.target_set, x, y)) sim::world::gset(area, x, y);
  r.retry_area.clear();
  r.retry_entry.reset();
  if (orders::cells(area).empty()) return;
  card.area = std::move(area);
  card.changed(s);
}

// An entry of the week's report that holds an order of the player's.
bool own_order(const sim::world::World& w, std::int64_t entry) {
  const auto& entries = w.game.report.entries;
  if (entry < 0 || static_cast<std::uint64_t>(entry) >= entries.size()) return false;
  const report::Entry& e = entries[static_cast<std::size_t>(entry)];
  return e.kind != 7 && order_in(e) != nullptr;
}

}  // namespace

void rep_click(Organiser& o, session::Session& s, RepBtn b, std::int64_t value) {
  RepUi& u = o.reports.ui;
  sim::world::World& w = s.world;
  switch (b) {
    case K::Reports:
      if (u.mode == 0) return;
      u.mode = 0;
      u.cat_open = false;
      close_tab(u);
      return;
    case K::Orders:
      if (u.mode == 1) return;
      u.mode = 1;
      u.gang.reset();
      close_tab(u);
      return;
    case K::Tab: {
      if (u.mode != 0 || value < 0 || value >= static_cast<std::int64_t>(TABS)) return;
      const auto tab = static_cast<std::uint8_t>(value);
      if (u.tab_open && u.tab == tab) {
        close_tab(u);
        return;
      }
      open_tab(u, w, tab);
      return;
    }
    case K::Cat:
      if (u.mode != 1 || value < 0 || value > 3) return;
      if (u.cat_open && u.cat == value) {
        u.cat_open = false;
        return;
      }
      u.cat_open = true;
      u.cat = static_cast<std::uint8_t>(value);
      return;
    case K::Verb: {
      if (u.mode != 1 || !u.cat_open) return;
      const auto group = hotkeys::verb_group(u.cat);
      if (value < 0 || static_cast<std::uint64_t>(value) >= group.size()) return;
      if (orders::targets_for(o.orders, s)->verb_states()[8u * u.cat + static_cast<std::size_t>(value)] == 2) return;
      const std::uint8_t crime = group[static_cast<std::size_t>(value)];
      if (crime == RECRUIT) recruit_list(o, s, o.faults.gu27);
      open_card(o, s, crime, std::nullopt);
      return;
    }
    case K::Gang: {
      if (u.mode != 0 || value < 0 || static_cast<std::uint64_t>(value) >= w.gang_slots.size()) return;
      const auto slot = static_cast<std::uint8_t>(value);
      if (u.gang == slot)
        u.gang.reset();
      else
        u.gang = slot;
      open_tab(u, w, GANGS);
      return;
    }
    case K::Prev:
    case K::Next:
      if (!u.list || u.list->empty()) return;
      if (b == K::Prev && u.selection > 0) --u.selection;
      if (b == K::Next && u.selection + 1 < u.list->size()) ++u.selection;
      u.extra = 0;
      return;
    case K::Prev2:
    case K::Next2: {
      const std::optional<std::uint32_t> e = shown_entry(u);
      if (!e || *e >= w.game.report.entries.size()) return;
      const std::size_t n = item_count(w.game.report.entries[*e]);
      if (b == K::Prev2 && u.extra > 0) --u.extra;
      if (b == K::Next2 && u.extra + 1u < n && u.extra < 255) ++u.extra;
      return;
    }
    case K::Prisoner:
      if (!u.tab_open || u.tab != PRISONERS || !u.list || value < 0 ||
          static_cast<std::uint64_t>(value) >= u.list->size())
        return;
      u.selection = static_cast<std::uint32_t>(value);
      u.extra = 0;
      return;
    case K::Edit: {
      const std::int64_t entry = edit_entry(value);
      const std::uint8_t row = edit_row(value);
      if (row > 3 || !own_order(w, entry)) return;
      const auto i = static_cast<std::size_t>(entry);
      const report::ReportObject& order = *order_in(w.game.report.entries[i]);
      o.reports.edit = job_card_rows(w, entry_view(w, i), order, true)[row];
      o.reports.edit_entry = static_cast<std::int32_t>(entry);
      o.reports.edit_field = row;
      take_up(o, s, i);
      return;
    }
    case K::Retry: {
      if (!own_order(w, value)) return;
      const auto i = static_cast<std::size_t>(value);
      if (staff_job(order_in(w.game.report.entries[i])->order_type)) {
        retry_staff(o, s, i);
        return;
      }
      // The card opens on the order, takes the smaller area offered for it
      // and, when ready, gives it; the entry's mark goes when it is given.
      take_up(o, s, i);
      take_retry_area(o.reports, o.orders, s, i);
      orders::card_retry(o, s, i);
      return;
    }
    case K::Close:
      close_tab(u);
      u.gang.reset();
      o.reports.edit.reset();
      o.reports.edit_entry = -1;
      o.reports.edit_field = -1;
      return;
  }
}

void retry_staff_no(Organiser&, session::Session& s, const confirm::Ask& ask) {
  sim::world::World& w = s.world;
  if (ask.person >= w.objects.size() || w.is_dead(ask.person)) return;
  if (ask.flag != 0) {
    (void)commands::apply(s, commands::DropLawyerJob{ask.person, ask.plan});
    return;
  }
  // The audit given for the question is the last of the queue.
  const auto queue = sim::plans::staff_jobs::accountant_queue(w, ask.person);
  if (!queue.empty()) (void)commands::apply(s, commands::DropAudit{ask.person, queue.size() - 1});
}

void staff_view_leave(State& st, const money::State& staff, std::uint8_t from) {
  if (from != Page::Lawyer && from != Page::Accountant) return;
  RepUi kept;
  kept.mode = staff.orders_view ? 1 : 0;
  kept.tab_open = staff.staff_tab.has_value();
  kept.tab = staff.staff_tab.value_or(0);
  (from == Page::Lawyer ? st.law_memo : st.acc_memo) = std::move(kept);
}

void lt_view_keep(State& r, bool save) {
  RepUi& u = r.ui;
  if (save) {
    r.lt_memo = r.seen;
    u.tab_open = false;
    u.tab = 0;
    u.list.reset();
    u.selection = u.scroll = 0;
    u.card = false;
    return;
  }
  if (!r.lt_memo) return;
  const View& v = *r.lt_memo;
  u.tab_open = v.tab_open;
  u.tab = v.tab;
  u.list = v.list;
  u.selection = v.selection;
  u.scroll = v.scroll;
  u.card = v.tab_open && v.list.has_value();
}

}  // namespace game::organiser::reports
