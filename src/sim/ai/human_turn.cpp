/*
 * Opens a week for the gang in one slot. human_turn resets the weekly counters, clears finished
 * paths and noted ids, carries the diplomacy offers into the stance, starts the lieutenants' week,
 * and then handles candidates, accountants, lawyers and meetings. Steps that issue orders share
 * the world's order_serial: each takes it up and writes it back, so numbering continues from one
 * to the next. Lists whose entries are linked by position are shortened together with their links
 * through drop_positions.
 */
#include "sim/ai/human_turn.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/ai/gang_ai.hpp"
#include "sim/ai/gang_ai_turn.hpp"
#include "sim/core/draw_probe.hpp"
#include "sim/core/rng.hpp"
#include "sim/gangs/meetings.hpp"
#include "sim/gangs/member_links.hpp"
#include "sim/orders/lawyer/lawyer_orders.hpp"
#include "sim/orders/order_run.hpp"
#include "sim/people/tick_state.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::ai::human_turn {

using world::object::Class;
using world::object::Link;

namespace {

constexpr std::uint32_t PROBE_LIEUTENANT = 0x48FF60;
constexpr std::uint32_t PROBE_MEETINGS = 0x6D6390;

// A copy, because the work done on each person may change the owner's links.
std::vector<ObjId> copy_list(const world::World& w, ObjId owner, std::string_view name) {
  const auto l = w.obj(owner).child_list(name);
  return {l.begin(), l.end()};
}

std::uint16_t flags_word(const formats::save::objects::person::RouteHead& h) {
  return static_cast<std::uint16_t>(h.bits_0c[0] | h.bits_0c[1] << 8);
}

// Removes the links at the dropped list positions and moves the later ones
// down by the number dropped below them.
template <class Named>
void drop_positions(std::vector<Link>& links, Named named, const std::vector<std::uint32_t>& dropped) {
  // Links to dropped entries go first, so that the renumbering below sees only survivors. With
  // positions 1 and 3 dropped, a link at 4 moves to 2, one at 2 moves to 1, and one at 0 stays.
  // The dropped positions must be distinct, as each one found below a link lowers it by one.
  std::erase_if(links, [&](const Link& l) {
    return named(l) && std::find(dropped.begin(), dropped.end(), l.at[0]) != dropped.end();
  });
  for (Link& l : links)
    if (named(l))
      l.at[0] -= static_cast<std::uint32_t>(
          std::count_if(dropped.begin(), dropped.end(), [&](std::uint32_t d) { return d < l.at[0]; }));
}

// A range test that relies on the order of the enum: all classes from Accountant to Lieutenant
// count.
bool is_member(Class c) {
  const auto v = static_cast<std::uint8_t>(c);
  return v >= static_cast<std::uint8_t>(Class::Accountant) && v <= static_cast<std::uint8_t>(Class::Lieutenant);
}

}  // namespace

// Removes the paths whose state is not 0 and returns how many. The links must be renumbered as
// well, or the remaining ones would point at the wrong path. Erasing from the back keeps the
// smaller positions valid.
std::uint32_t drop_released_captives(world::World& w, ObjId gang) {
  auto* g = w.obj_mut(gang).data.get<Class::Gang>();
  if (!g) return 0;
  std::vector<std::uint32_t> gone;
  for (std::size_t i = 0; i < g->paths.size(); ++i)
    if (g->paths[i].state != 0) gone.push_back(static_cast<std::uint32_t>(i));
  if (gone.empty()) return 0;
  const auto is_path = [](const Link& l) { return l.field.size() > 5 && l.field.starts_with(world::link_names::PATHS_PREFIX); };
  drop_positions(w.obj_mut(gang).links, is_path, gone);
  for (auto it = gone.rbegin(); it != gone.rend(); ++it) g->paths.erase(g->paths.begin() + *it);
  return static_cast<std::uint32_t>(gone.size());
}

// Adds 32 through hostility_add for each noted id that resolves to a member whose low five flag
// bits equal this gang's index and whose 0x40 flag is clear. The list is emptied afterwards,
// including ids that matched nobody.
std::uint32_t seen_ids(world::World& w, ObjId gang) {
  auto* g = w.obj_mut(gang).data.get<Class::Gang>();
  if (!g) return 0;
  const std::uint8_t gi = g->gang_index;
  const std::vector<std::uint32_t> ids = g->ids;
  w.refresh_index();
  std::uint32_t count = 0;
  for (std::uint32_t id : ids) {
    const auto p = w.lookup(id);
    if (!p || !is_member(w.obj(*p).cls)) continue;
    const auto* hb = w.obj(*p).data.part<formats::save::objects::person::HoodBase>();
    if (!hb || (hb->flags & 0x40) != 0 || (hb->flags & 31) != gi) continue;
    orders::lawyer::hostility_add(w, *p, gi, 32);
    ++count;
  }
  w.obj_mut(gang).data.get<Class::Gang>()->ids.clear();
  return count;
}

void accountant_week(world::World& w, ObjId accountant) {
  std::erase_if(w.obj_mut(accountant).links, [](const Link& l) { return l.field == world::link_names::AT_F4; });
}

// Sets bit 0x40 on the current route, if there is one, before the lawyer is loaded, so that
// next_order works from the marked route. The serial is written back even when the load fails.
void lawyer_next_order_now(world::World& w, ObjId lawyer) {
  namespace rec = formats::save::objects::person;
  if (const auto* person = w.obj(lawyer).data.part<rec::Person>(); person && person->route)
    w.obj_mut(lawyer).data.part<rec::Person>()->route->head.bits_0c[0] |= 0x40;
  people::TickState state = people::TickState::make(w);
  state.last_order_id = w.order_serial;
  auto run = people::people_run(state);
  if (auto p = run.load(w, lawyer)) {
    orders::lawyer::next_order(*p, w, run);
    run.store(w, *p);
  }
  w.order_serial = state.last_order_id;
}

// Turns the lawyer's standing items into routes and returns how many items were removed. Item
// positions stay unchanged until the loop is over, because item_target finds links by them.
std::uint32_t lawyer_week(world::World& w, ObjId lawyer) {
  namespace rec = formats::save::objects::person;
  if (w.obj(lawyer).cls != Class::Lawyer) return 0;
  const auto items = w.obj(lawyer).data.get<Class::Lawyer>()->items;
  const std::size_t n = items.size();
  std::vector<bool> keep(n, true);
  bool straight = false, campaign = false;
  // Walking from the end keeps the last item of each pair of types, 39 or 42 and 40 or 43. For 39,
  // 40, 42 the 39 is dropped. Other types are never duplicates.
  for (std::size_t k = n; k-- > 0;) {
    const std::uint8_t y = items[k].head.order_type;
    bool& seen = y == 39 || y == 42 ? straight : campaign;
    if (y != 39 && y != 42 && y != 40 && y != 43) continue;
    if (seen) keep[k] = false;
    seen = true;
  }
  std::int32_t d = 0;
  // Kept items of types 38 and 41 divide their time evenly: a value1 of 100 over three such items
  // gives each a countdown of 33.
  for (std::size_t k = 0; k < n; ++k)
    if (keep[k] && (items[k].head.order_type == 41 || items[k].head.order_type == 38)) ++d;
  d = std::max(d, 1);
  const auto& crimes = w.tables.crime_types;
  const auto item_target = [&](std::size_t k) -> std::optional<ObjId> {
    for (const Link& l : w.obj(lawyer).links)
      if (l.field == world::link_names::ITEMS && l.at[0] == k) return l.target.to();
    return std::nullopt;
  };
  for (std::size_t k = 0; k < n; ++k) {
    if (!keep[k]) continue;
    rec::RouteHead h = items[k].head;
    const auto target = item_target(k);
    const auto gang_link = world::person_links::gang_link(w.obj(lawyer));
    const rec::Gang* x = nullptr;
    if (gang_link && gang_link->to()) x = w.obj(*gang_link->to()).data.get<Class::Gang>();
    const std::uint8_t y = h.order_type;
    // Types left at Nothing get no route; only their 0x200 flag decides whether they stay.
    enum class Go { On, Share, Straight, Nothing } go = Go::Nothing;
    if (y == 0 || y == 39 || y == 40 || y == 43) go = Go::On;
    if (y == 13 || y == 16) {
      go = Go::On;
      if (x) world::destination(h) = y == 13 ? x->pos_2d6 : x->pos_2d0;
    }
    if (y == 38 || y == 41) go = Go::Share;
    if (y == 42) go = Go::Straight;
    if (go == Go::Share) {
      const std::int32_t time = y < crimes.size() ? crimes[y].value1 : 0;
      const auto share = static_cast<std::int16_t>(time / d);
      w.obj_mut(lawyer).data.get<Class::Lawyer>()->items[k].head.countdown = share;
      h.countdown = share;
    }
    if (go == Go::Straight) {
      if (x) w.obj_mut(*gang_link->to()).data.get<Class::Gang>()->lawyer_weeks = 0;
      const auto* hb = w.obj(lawyer).data.part<rec::HoodBase>();
      orders::lawyer::add_gang_entry(w, orders::lawyer::ENTRY_BACK,
                                            static_cast<std::uint8_t>(hb ? hb->flags & 0x1F : 0x1F));
    }
    if (go != Go::Nothing) {
      w.order_serial = static_cast<std::uint16_t>(w.order_serial + 1);
      auto& routes = w.obj_mut(lawyer).data.part<rec::HoodBase>()->routes;
      // Taken before the push, so it is the new route's position and the target link can refer to
      // it. Route and link must both exist before lawyer_next_order_now runs.
      const std::size_t index = routes.size();
      rec::Route route;
      route.head = h;
      routes.push_back(std::move(route));
      if (target)
        w.obj_mut(lawyer).links.push_back(
            Link{world::link_names::ROUTES_88_AT_1C, {static_cast<std::uint32_t>(index), 0, 0}, world::object::To{*target}});
      if (go == Go::Straight) lawyer_next_order_now(w, lawyer);
    }
    // An item outlives the week only with flag 0x200. Duplicates never get this far and go
    // regardless of it.
    if ((flags_word(items[k].head) & 0x200) == 0) keep[k] = false;
  }
  std::vector<std::uint32_t> dropped;
  for (std::size_t k = 0; k < n; ++k)
    if (!keep[k]) dropped.push_back(static_cast<std::uint32_t>(k));
  if (dropped.empty()) return 0;
  drop_positions(w.obj_mut(lawyer).links, [](const Link& l) { return l.field == world::link_names::ITEMS; }, dropped);
  auto& list = w.obj_mut(lawyer).data.get<Class::Lawyer>()->items;
  for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) list.erase(list.begin() + *it);
  return static_cast<std::uint32_t>(dropped.size());
}

Summary human_turn(world::World& w, std::uint32_t slot) {
  Summary out;
  const ObjId gang = w.gang_slots.at(slot).gang;
  gangs::member_links::gang_fix_member_links(w, gang);
  w.gang_takings[slot] = {0, 0};
  w.week_state.crimes[slot] = 0;
  out.paths_dropped = drop_released_captives(w, gang);
  out.seen = seen_ids(w, gang);
  {
    auto& g = *w.obj_mut(gang).data.get<Class::Gang>();
    // The old stance has to be saved before the offer replaces it.
    g.last_stance = g.stance;
    g.stance = g.diplomacy_offer;
    // Covers at most 8 slots, and 4 when there are fewer than two. An offer of 3 gives weight 17;
    // offers of 5 or more leave the weight as it was.
    std::size_t cap = std::min<std::size_t>(w.gang_slots.size(), 8);
    if (cap <= 1) cap = 4;
    for (std::size_t i = 0; i < cap; ++i)
      if (g.diplomacy_offer.v[i] < 5) g.stance_weight.v[i] = static_cast<std::uint8_t>(g.diplomacy_offer.v[i] * 5 + 2);
  }
  for (ObjId lt : copy_list(w, gang, world::link_names::LIEUTENANTS_A)) {
    if (w.is_dead(lt)) continue;
    world::probes::mark_obj(PROBE_LIEUTENANT, w, lt);
    std::uint16_t serial = w.order_serial;
    const auto started = orders::order_run::start_week_with(w, lt, serial);
    w.order_serial = serial;
    out.started.emplace_back(started.plan_ids.size(), lt);
  }
  out.released = ai::gang_ai_turn::release_candidates(w, gang);
  {
    // Clears whatever the earlier steps booked in these fields, so moving it after the lawyers
    // would also wipe what they book.
    auto& g = *w.obj_mut(gang).data.get<Class::Gang>();
    g.legal_income = g.illegal_income = g.other_income = g.wages = 0;
    g.f_500 = g.f_508 = g.tax = g.tax_paid = g.f_504 = 0;
  }
  for (ObjId a : copy_list(w, gang, world::link_names::ACCOUNTANT)) accountant_week(w, a);
  for (ObjId l : copy_list(w, gang, world::link_names::LAWYER)) out.lawyer_jobs_dropped += lawyer_week(w, l);
  {
    auto& g = *w.obj_mut(gang).data.get<Class::Gang>();
    ai::gang_ai::apply_hostility_memory(w.obj_mut(gang).data.actor()->hostility, g.hostility_memory);
  }
  if (core::rng::draw_trace_active()) core::rng::draw_trace_set_object(slot);
  core::draw_probe::mark(PROBE_MEETINGS, slot, w.rng.state);
  out.meetings = static_cast<std::uint32_t>(gangs::meetings::run_on_world(w, gang, false).goals.size());
  // Repeated because the steps since the first call add and remove links.
  gangs::member_links::gang_fix_member_links(w, gang);
  return out;
}

}  // namespace sim::ai::human_turn
