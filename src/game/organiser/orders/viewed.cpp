/*
 * Shows one stored plan of a lieutenant at a time and turns it into an editable card. Viewing
 * records the plan's index in the order state; editing reads that index, copies the plan and its
 * links into `kept`, cancels the plan in the world and opens the card on it. The edit then ends
 * one of two ways: `edit_done` drops the copy, or `edit_restore` puts the plan back. Viewing calls
 * `edit_restore` before it reads the lines, so a plan under edit is counted again.
 */
#include "game/organiser/orders/viewed.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/fatal.hpp"
#include "game/organiser/base/maps/panels.hpp"
#include "game/organiser/base/orders/card_selection.hpp"
#include "game/organiser/base/orders/job_card.hpp"
#include "game/organiser/orders/panel.hpp"
#include "game/organiser/orders/pickers.hpp"
#include "game/organiser/base/orders/targets.hpp"
#include "game/organiser/base/organiser.hpp"
#include "game/organiser/people/panel.hpp"
#include "game/organiser/people/tabs.hpp"
#include "game/session/session.hpp"
#include "sim/plans/store.hpp"
#include "sim/world/grid.hpp"
#include "sim/world/world.hpp"

namespace game::organiser::orders {

namespace {

namespace oi = sim::orders::order_issue;
namespace store = sim::plans::store;
using sim::world::World;
using sim::world::object::Class;

bool is_lt(const World& w, std::uint32_t id) { return id < w.objects.size() && w.obj(id).cls == Class::Lieutenant; }

// The area grid of the lieutenant's plan at `i`, shared; none without that plan.
std::optional<BitGrid> area_of(const World& w, std::uint32_t lt, std::size_t i) {
  if (!is_lt(w, lt)) return std::nullopt;
  const auto& plans = store::t1f(w, lt).plans_a;
  if (i >= plans.size()) return std::nullopt;
  return plans[i].head.grid_28;
}

// The gang object of the player's slot, clamped to the slots.
std::uint32_t player_gang_object(const World& w) {
  // With no slots the result is 0. Otherwise a player index past the end takes the last slot.
  if (w.gang_slots.empty()) return 0;
  return w.gang_slots[std::min<std::size_t>(w.player_gang, w.gang_slots.size() - 1)].gang;
}

// True for links that belong to plan list A. The first number of such a link, `at[0]`, is the
// index of its plan, so it must move whenever a plan is inserted before it.
bool plan_link_field(std::string_view f) {
  const store::LinkNames& n = store::links_of(store::List::A);
  return f == n.head || f == n.group || f == n.car;
}

// Takes a copy of the plan `id` of the lieutenant with its links.
std::optional<KeptPlan> keep(const World& w, std::uint32_t lt, std::int32_t id) {
  // Two copies are taken: the whole plan list with all its links, and the one plan with its own
  // links. `edit_restore` uses the first when nothing else changed and the second otherwise. Link
  // positions are recorded in rising order, which the reinsertion relies on.
  if (!is_lt(w, lt)) return std::nullopt;
  const std::optional<std::size_t> at = store::find_plan(w, lt, id);
  if (!at) return std::nullopt;
  KeptPlan k;
  k.lt = lt;
  k.index = *at;
  k.plans = store::t1f(w, lt).plans_a;
  k.record = k.plans[*at];
  const auto& links = w.obj(lt).links;
  for (std::size_t n = 0; n < links.size(); ++n) {
    if (!plan_link_field(links[n].field)) continue;
    k.plan_links.push_back(links[n]);
    k.plan_link_at.push_back(n);
    if (links[n].at[0] == *at) {
      k.links.push_back(links[n]);
      k.link_at.push_back(n);
    }
  }
  return k;
}

// Asked only for kinds without a row in ORDER_KINDS. These can still be edited, but `u.kind` keeps
// its earlier value.
bool stays_editable(std::uint8_t crime) { return crime == 5 || crime == 8 || crime == 23 || crime == 31; }

// The open card filled from the stored order: its person, its cells or its building.
void fill_card(State& st, session::Session& s, const PlanLine& line, const std::optional<BitGrid>& grid) {
  // The cases are tried in order: a target person, then an area, then a single cell. A line with
  // none of them leaves the card as it is.
  if (!st.ord.job_card) return;
  CardSel& card = *st.ord.job_card;
  if (line.target) {
    card.set_person_with_quote(s, true, *line.target, true, line.money);
  } else if (line.area != 0) {
    if (grid)
      if (std::optional<BitGrid> g = shrunk_grid(s.world, *grid, &card.target_set)) card.area = std::move(*g);
    card.changed_with_quote(s, false);
  } else if (line.x >= 0) {
    sim::world::gset(card.area, line.x, line.y);
    card.building(s.world, line.x, line.y, true);
    card.changed_with_quote(s, true, line.money);
  }
}

}  // namespace

// Leaves the world as it is, apart from putting back a plan under edit. An index past the end is
// clamped: `wanted` 5 with three plans shows index 2.
void view_open(Organiser& o, session::Session& s, std::uint32_t lt, std::size_t wanted) {
  // Viewing gives up an edit in progress.
  edit_restore(o.orders, s);
  World& w = s.world;
  OrdUi& u = o.orders.ord;
  const std::vector<PlanLine> lines = oi::plan_lines(w, lt);
  o.people.card_lt = lt;
  if (lines.empty()) {
    o.orders.card_open = false;
    u.viewed.reset();
    u.message = "No orders this week.";
    return;
  }
  const std::size_t i = std::min(wanted, lines.size() - 1);
  o.orders.card_open = true;
  u.view_at = i;
  u.viewed = i;
  const PlanLine& line = lines[i];
  u.card_class = class_of(line.kind);
  // A plan of kind 5 carries its level in the money field.
  if (line.kind == 5) u.level = line.money;
  // Only the option bits are taken here; `view_edit` merges them back into the plan's other flags.
  u.view_options = line.flags & OPTION_FLAGS;

  if (const std::optional<std::uint32_t> p = store::plan_link(w, lt, store::links_of(store::List::A).group, i)) {
    // The tab of the card lieutenant shows his orders: the recruit page's
    // shown recruit dropped, the member card and skills view closed.
    const std::optional<std::uint32_t> card = people::card_lt(o.people, s.world);
    const std::uint8_t slot = card ? people::slot_of(s.world, *card) : 0;
    o.close_panels(s, slot);
    o.people.tabs[std::min<std::size_t>(slot, 7)].panel2 = true;
    // The linked person is preferred only while he is still a hood owned by this lieutenant. The
    // index is checked before the object is read.
    const bool his = *p < w.objects.size() && w.obj(*p).cls == Class::Hood && w.obj(*p).owner &&
                     w.obj(*p).owner->id == lt;
    u.prefer = his ? p : std::nullopt;
  } else {
    u.prefer = people::shown_hood(o.people, s.world, lt);
  }

  u.job_card.reset();
  u.change.reset();
  u.message.clear();
  o.orders.clip.is_open = false;
  o.orders.clip_open = false;

  const std::shared_ptr<const TargetLists> lists = targets_for(o.orders, s);
  const std::optional<BitGrid> grid = area_of(w, lt, i);
  // The lines are read afresh after the target lists were fetched, and the index is checked
  // against the new list before use.
  const std::vector<PlanLine> again = oi::plan_lines(w, lt);
  // Cleared first, so that without target lists or a matching line no cells of the plan shown
  // before remain.
  u.view_cells.clear();
  if (i < again.size() && lists) u.view_cells = plan_view_sel(w, *lists, again[i], grid);
  maps::centre_cells(o, w, u.view_cells);
}

void view_edit(Organiser& o, session::Session& s) {
  OrdUi& u = o.orders.ord;
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  // Needs a plan on view. An accepted edit resets `viewed`, so a second call returns here until a
  // plan is viewed again.
  if (!lt || !u.viewed) return;
  const std::vector<PlanLine> lines = oi::plan_lines(s.world, *lt);
  if (u.view_at >= lines.size()) return;
  const PlanLine line = lines[u.view_at];
  const std::uint8_t c = line.kind;
  const auto row = std::find_if(ORDER_KINDS.begin(), ORDER_KINDS.end(), [c](const OrderKind& k) { return k.crime == c; });
  if (row != ORDER_KINDS.end()) {
    u.viewed.reset();
    u.kind = static_cast<std::size_t>(row - ORDER_KINDS.begin());
  } else if (stays_editable(c)) {
    u.viewed.reset();
  } else {
    // A refused kind leaves the plan in the world and still on view, as nothing has been changed
    // yet.
    u.message = "This order cannot be edited here.";
    return;
  }
  u.men = line.men == 0 ? 1 : line.men;
  // Option bits come from the view, all others from the plan. With a mask of 0x03, flags 0x15 and
  // view options 0x02 give 0x16.
  u.options = static_cast<std::uint16_t>((line.flags & ~OPTION_FLAGS) | u.view_options);
  u.money = line.money;
  u.priced = (c == 17 || c == 6) && line.money != 0;
  u.target = plan_target(s.world, line);
  u.change = line.id;
  // Read before the cancel below; afterwards the same index would name the following plan or none.
  const std::optional<BitGrid> grid = area_of(s.world, *lt, u.view_at);

  // The plan is taken off while it is edited; the copy puts it back when
  // the edit does not go through.
  u.kept = keep(s.world, *lt, line.id);
  s.with_serial([&](World& w, std::uint16_t& serial) {
    return oi::cancel(w, player_gang_object(w), *lt, line.id, serial);
  });
  u.message.clear();
  card_open(o, s, c, line);
  // A card of order class 2 stays as `card_open` left it.
  if (u.job_card && u.job_card->order_class != 2) fill_card(o.orders, s, line, grid);
}

void lt_pages_tail(Organiser& o, session::Session& s) {
  // The request is cleared before the other checks, so one that fails them is dropped and not
  // tried again next frame.
  if (!std::exchange(o.tail_pending, false)) return;
  if (o.page != Page::Lieutenants && o.page != Page::Recruit) return;
  if (!o.reports.ui.orders_shown() || o.orders.card_open) return;
  const std::optional<std::uint32_t> lt = people::card_lt(o.people, s.world);
  // The empty case is caught here, so a mere page change does not bring up the "No orders"
  // message. The old index is reused and `view_open` clamps it.
  if (lt && !oi::plan_lines(s.world, *lt).empty()) view_open(o, s, *lt, o.orders.ord.view_at);
}

bool edit_restore(State& st, session::Session& s) {
  OrdUi& u = st.ord;
  // Moved out at once, so the copy is used up even when the plan cannot go back, and a second call
  // returns false.
  std::optional<KeptPlan> k = std::exchange(u.kept, std::nullopt);
  u.change.reset();
  if (!k) return false;
  World& w = s.world;
  const auto id = static_cast<std::int32_t>(k->record.plan_id);
  // Nothing is put back when the lieutenant is gone or the plan is still in his list, which would
  // otherwise hold it twice.
  if (!is_lt(w, k->lt) || store::find_plan(w, k->lt, id)) return false;
  auto& obj = w.obj_mut(k->lt);
  auto& plans = obj.data.get<Class::Lieutenant>()->plans_a;
  // Only the plan went: the plans and their links as they stood.
  std::vector<std::uint32_t> now, then;
  for (const auto& p : plans) now.push_back(p.plan_id);
  for (const auto& p : k->plans)
    if (p.plan_id != k->record.plan_id) then.push_back(p.plan_id);
  // Compares the ids now present with the kept ids less the cancelled one. For kept plans 4, 7, 9
  // with 7 cancelled, a list of 4, 9 takes the full copy back; 4, 9, 12 goes on to insert 7 alone
  // at index 1.
  if (now == then) {
    plans = k->plans;
    std::erase_if(obj.links, [](const sim::world::object::Link& l) { return plan_link_field(l.field); });
    // Inserting in rising order puts each link at its old position, because those before it are
    // already in place.
    for (std::size_t n = 0; n < k->plan_links.size(); ++n) {
      const std::size_t to = std::min(k->plan_link_at[n], obj.links.size());
      obj.links.insert(obj.links.begin() + static_cast<std::ptrdiff_t>(to), k->plan_links[n]);
    }
    return true;
  }
  // Else the plan alone goes back at its place.
  const std::size_t at = std::min(k->index, plans.size());
  plans.insert(plans.begin() + static_cast<std::ptrdiff_t>(at), k->record);
  // Plans from `at` on moved up by one, so their links follow. This must come before the plan's
  // own links go in, or those would be shifted too.
  for (sim::world::object::Link& l : obj.links)
    if (plan_link_field(l.field) && l.at[0] >= at) ++l.at[0];
  for (std::size_t n = 0; n < k->links.size(); ++n) {
    sim::world::object::Link l = k->links[n];
    l.at[0] = static_cast<std::uint32_t>(at);
    const std::size_t to = std::min(k->link_at[n], obj.links.size());
    obj.links.insert(obj.links.begin() + static_cast<std::ptrdiff_t>(to), l);
  }
  return true;
}

// Needed once the changed order has been issued; with the copy still held, the next `view_open`
// would put the old plan back beside the new one.
void edit_done(State& st) { st.ord.kept.reset(); }

}  // namespace game::organiser::orders
