/*
 * Runs the weekly step for the people of one gang slot and counts the outcomes in a Record.
 * gang_lists_week goes through pool, candidates, jail, lieutenants and gangsters in that order, so
 * someone moved into a list already walked gets no second step from it. lieutenant_week clears the
 * old week's data, steps and regroups the squad, drops plans that no longer hold, and then
 * retires, jails, demotes or keeps the lieutenant. One who is kept goes on to check_plans, which
 * removes plans until a check passes or none are left.
 */
#include "sim/plans/lt_week.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/core/divergence.hpp"
#include "sim/gangs/actions.hpp"
#include "sim/gangs/gang_week_update.hpp"
#include "sim/gangs/roster.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/orders/order_report/order_report.hpp"
#include "sim/people/stubs.hpp"
#include "sim/plans/checks.hpp"
#include "sim/plans/lt_squad.hpp"
#include "sim/plans/lt_to_gangster.hpp"
#include "sim/plans/store.hpp"
#include "sim/vehicles/vehicle_leave/week_map.hpp"
#include "sim/vehicles/vehicle_week.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/probes.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/life_state.hpp"

namespace sim::plans::lt_week {

namespace {

namespace rec = formats::save::objects::person;
using world::object::Class;
using world::object::Owner;
using F = Record::Field;

// Trace records for tests and tools, made only on request; the
// simulation never reads them back.
thread_local std::optional<std::vector<std::pair<std::string, std::uint32_t>>> TRACE;

// The text is stored with the generator's state, so a trace shows between which two marks the
// draws of two runs part.
void mark(const world::World& w, std::string text) {
  if (TRACE) TRACE->emplace_back(std::move(text), w.rng.state);
}

bool live(const world::World& w, ObjId id) { return !w.is_dead(id); }
// Both the holder and the list name must match: a member moved to another list of the same holder
// no longer counts.
bool owned_by(const world::World& w, ObjId id, ObjId holder, std::string_view list) {
  const auto& o = w.obj(id).owner;
  return o && o->id == holder && o->field == list;
}
// A copy, because the callbacks move people between lists during the walk.
std::vector<ObjId> copy(const world::World& w, ObjId holder, std::string_view list) {
  const auto ids = w.obj(holder).child_list(list);
  return {ids.begin(), ids.end()};
}
// The entries of the copied list still live and held there.
template <class Fn>
void each(world::World& w, ObjId holder, std::string_view list, Fn&& fn) {
  // The test is made when an entry's turn comes, not when the list is copied, so someone retired
  // or moved by an earlier callback is passed over.
  for (ObjId m : copy(w, holder, list))
    if (live(w, m) && owned_by(w, m, holder, list)) fn(m);
}
std::size_t len(const world::World& w, ObjId holder, std::string_view list) {
  return w.obj(holder).child_list(list).size();
}

bool member(const world::World& w, ObjId id) {
  const auto c = static_cast<std::uint8_t>(w.obj(id).cls);
  return c >= 20 && c <= 25;
}
std::uint32_t flags(const world::World& w, ObjId id) {
  const auto* h = w.obj(id).data.part<rec::HoodBase>();
  return h ? h->flags : 0;
}
bool held(const world::World& w, ObjId id) { return member(w, id) && (flags(w, id) & 0x80) != 0; }
// The low five bits must equal 15 exactly. Flags of 0x8F satisfy held as well, so callers that
// treat the two differently ask held first.
bool no_slot(const world::World& w, ObjId id) { return member(w, id) && (flags(w, id) & 31) == 15; }
// An actor with a record whose state byte is set.
bool gone(const world::World& w, ObjId id) {
  return world::object::is_actor(w.obj(id).cls) && w.obj(id).data.actor() && world::life_state(*w.obj(id).data.actor()) != 0;
}
bool has_gang(const world::World& w, ObjId id) {
  const auto l = world::person_links::gang_link(w.obj(id));
  return l && l->to();
}
void drop(world::World& w, ObjId id, std::initializer_list<std::string_view> names) {
  gangs::actions::clear_links(w, id, names);
}
void week_of(world::World& w, ObjId m, Record& r) { gangs::takings::member_week(w, m, r); }

rec::Type1F* lieutenant(world::World& w, ObjId id) {
  return w.obj(id).cls == Class::Lieutenant ? w.obj_mut(id).data.get<Class::Lieutenant>() : nullptr;
}

std::string squad_counts(const world::World& w, ObjId l) {
  return base::cat(len(w, l, world::link_names::HOODS_A), " 1e0 ", len(w, l, world::link_names::HOODS_B), " 114 ", len(w, l, world::link_names::HOODS), " 1c0 ",
                   len(w, l, world::link_names::TYPE1C));
}

// Back into the lieutenant's squad, into his "hoods_b" when held, or left
// detached (a hood of his "hoods" or of a squad gangster's).
void regroup(world::World& w, ObjId l, ObjId h) {
  // The order of the tests decides: held comes before the slot test, and the gang link is asked
  // last. An object outside the member classes goes straight to the gang link. Nothing is detached
  // here, so the caller must have done that before.
  if (member(w, h)) {
    if (held(w, h)) {
      gangs::actions::attach(w, h, l, world::link_names::HOODS_B);
      return;
    }
    if (no_slot(w, h)) return;
  }
  if (has_gang(w, h)) gangs::actions::attach(w, h, l, world::link_names::HOODS_A);
}

// The look of the lieutenant's set: the first value of its row, or the
// first row's that is not -1.
std::uint8_t look_of(const world::World& w, const rec::Type1F& lt) {
  const auto& rows = w.tables.actions.rows;
  // A set beyond the table, or one whose row begins with -1, falls through to the first usable
  // row; with no such row the look is 0.
  const std::size_t set = lt.base.base.base.base.base.look;
  if (set < rows.size() && rows[set][0] != -1) return static_cast<std::uint8_t>(rows[set][0] & 0xFF);
  for (const auto& row : rows)
    if (row[0] != -1) return static_cast<std::uint8_t>(row[0] & 0xFF);
  return 0;
}

std::string check_text(const plans::CheckResult& r) {
  if (r) return base::cat("Ok(", *r, ")");
  // Indexed by the error kind's value, so the names must stay in the order of that enum.
  static constexpr const char* NAMES[] = {"Time", "Men", "Person", "Bombs", "Money", "Weapons", "Other"};
  return base::cat("Err(", NAMES[static_cast<std::size_t>(r.error().kind)], ")");
}

// Walks the live list by index, since a weekly step can take the member out of it. With A, B, C
// and B leaving at place 1, the walk stops there unless gw6 is set, and C gets no step; with gw6
// set, C has moved to place 1 and is handled next. At place 0 the walk goes on in either case.
void squad_walk(world::World& w, ObjId l, bool gw6, Record& r) {
  std::size_t i = 0, repeats = 0;
  for (;;) {
    auto list = w.obj(l).child_list(world::link_names::HOODS_A);
    if (i >= list.size()) return;
    const ObjId m = list[i];
    if (live(w, m)) plans::lt_squad::entry_week(w, l, m, r);
    // Fetched again because the step may have changed the list behind the earlier view.
    list = w.obj(l).child_list(world::link_names::HOODS_A);
    if (i < list.size() && list[i] == m) {
      ++i;
      repeats = 0;
      continue;
    }
    if (i > 0 && !gw6) {
      r.add(F::SQUAD_STOPS, 1);
      return;
    }
    // The same place again with the member now there, at most as many
    // times as the list had entries.
    if (++repeats > list.size()) {
      // Ends a walk whose place keeps getting a new member; repeats goes back to 0 whenever the
      // walk advances.
      core::divergence::hit(NOTE_SQUAD_REPEATS);
      return;
    }
  }
}

void vehicles(world::World& w, ObjId g, ObjId l, Record& r) {
  const auto cars = copy(w, l, world::link_names::VEHICLES);
  if (cars.empty()) return;
  // The gang record is used unchecked; gang_of_slot has made sure that it is there.
  const auto hq = w.obj(g).data.get<Class::Gang>()->pos_2d0;
  const world::Pos q = world::Pos::at(hq.x, hq.y, hq.sx, hq.sy);
  // One map is lent for the whole loop, so later cars are placed on the same map as earlier ones,
  // and the marks are recorded once after the last.
  const auto week = vehicles::vehicle_leave::lend_week_map(w);
  for (ObjId v : cars) {
    if (v >= w.objects.size() || !live(w, v)) continue;
    vehicles::vehicle_week::place_pool_car(w, *week, v, q);
    vehicles::vehicle_week::vehicle_week(w, *week, v);
    drop(w, v, {world::link_names::AT_28});
  }
  (void)week.record_marks(w);
  (void)r;
}

void squad_gangsters(world::World& w, std::uint32_t s, ObjId g, ObjId l, bool g8, bool gw6, Record& r) {
  each(w, l, world::link_names::TYPE1C, [&](ObjId c) {
    // Read before the weekly step and the conversion, so the choices below rest on the state he
    // came in with.
    const bool h_held = held(w, c);
    gangs::takings::gangster_week(w, s, c, g8, gw6, r);
    gangs::actions::detach(w, c);
    each(w, c, world::link_names::HOODS, [&](ObjId h) {
      // Detached first because regroup leaves some hoods unattached: one without a slot or without
      // a gang then belongs to no list.
      gangs::actions::detach(w, h);
      drop(w, h, {world::person_links::SQUAD_LEADER});
      regroup(w, l, h);
    });
    bool d = false;
    if (w.obj(c).cls == Class::Gangster) {
      const auto* rc = w.obj(c).data.get<Class::Gangster>();
      // With bit 0 of the squad flags set and not held, he keeps his rank and goes to the gang's
      // own gangsters; everyone else is turned into a hood below.
      if (!h_held && rc && (rc->squad_flags & 1) != 0) {
        drop(w, c, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
        gangs::actions::attach(w, c, g, world::link_names::GANGSTERS);
        r.add(F::GANGSTERS_RETURNED, 1);
        return;
      }
      // Asked before the conversion, which returns another id; the answer decides whether the new
      // hood is retired.
      d = w.obj(c).data.actor() && world::life_state(*w.obj(c).data.actor()) != 0;
    } else {
      d = gone(w, c);
    }
    const auto n = gangs::roster::convert_to_hood(w, c);
    if (!n) return;
    drop(w, *n, {world::person_links::SQUAD_LEADER});
    r.add(F::GANGSTERS_TO_HOODS, 1);
    // Retiring comes before the held test, so a held man whose state byte is set is retired and
    // not put into "hoods_b".
    if (d) {
      gangs::actions::retire(w, *n);
    } else if (h_held) {
      gangs::actions::attach(w, *n, l, world::link_names::HOODS_B);
    } else if (!no_slot(w, *n) && has_gang(w, *n)) {
      gangs::actions::attach(w, *n, l, world::link_names::HOODS_A);
    }
  });
}

void plan_drops(world::World& w, ObjId l, Record& r) {
  // The squad and the lieutenant himself: three in the list allow plans of up to four men. The
  // squad must be regrouped before this count, or plans would be dropped for men about to return.
  const std::size_t k = len(w, l, world::link_names::HOODS_A) + 1;
  std::size_t i = 0;
  for (;;) {
    // Looked up afresh in each round, because a removal changes the list.
    const auto* lt = lieutenant(w, l);
    if (!lt || i >= lt->plans_a.size()) return;
    const auto& p = lt->plans_a[i];
    const auto& grid = p.head.grid_28.data;
    bool area = false;
    for (std::size_t b = 0; b < grid.size() && !area; ++b) area = grid[b] != 0;
    const std::uint8_t t = p.head.order_type, n = p.head.men;
    const auto link_at = [&](std::string_view name) -> std::optional<ObjId> {
      for (const auto& x : w.obj(l).links)
        if (x.field == name && x.at[0] == i) return x.target.to();
      return std::nullopt;
    };
    const auto target = link_at(world::link_names::PLANS_A_AT_58);
    // A target is lost when its id is out of range, it is dead, or it is an actor whose state byte
    // is set. Such a plan goes whatever its kind.
    const bool lost = target && (*target >= w.objects.size() || !live(w, *target) || gone(w, *target));
    const bool head = link_at(world::link_names::PLANS_A_HEAD).has_value();
    const bool enough = k >= n && area;
    bool dropped = lost;
    if (!lost) {
      // Kinds 7, 14 and 18 need both enough men and a cell in the area. For 15 and 19 a head link
      // will do instead, even with too few men. Other kinds are dropped just for a lost target.
      if (t == 7 || t == 14 || t == 18) dropped = !enough;
      else if (t == 15 || t == 19) dropped = !(enough || head);
    }
    if (!dropped) {
      // Advanced only for a plan that stays; after a removal the next one stands at the same
      // index.
      ++i;
      continue;
    }
    (void)plans::store::remove_from(w, l, plans::store::List::A, static_cast<std::int32_t>(p.plan_id));
    r.add(F::PLANS_DROPPED, 1);
  }
}

// A posted lieutenant becomes a gangster of the gang.
void demote_posted(world::World& w, std::uint32_t s, ObjId g, ObjId l, bool g8, bool gw6, Record& r) {
  gangs::takings::lieutenant_booking(w, s, l, false, true, r);
  gangs::roster::release_squad(w, g, l);
  gangs::takings::gangster_week(w, s, l, g8, gw6, r);
  r.add(F::LIEUTENANTS_DEMOTED, 1);
  // Fetched after the booking, the squad's release and the gangster's week, so the new record is
  // made from what those steps left.
  const auto* lt = lieutenant(w, l);
  if (!lt) return;
  const auto& route = lt->base.base.base.base.base.route;
  const bool mid = route && !route->steps.empty();
  const std::uint8_t step_kind = mid ? route->steps.front().kind : 0;
  auto made = plans::lt_to_gangster::gangster_from_lieutenant(*lt, mid, step_kind, look_of(w, *lt));
  // Read now, because made is moved into the new object on the next line.
  const bool posted = (made.squad_flags & 1) != 0;
  const ObjId c = w.add_object(Class::Gangster, world::object::ObjData(std::move(made)));
  gangs::actions::attach(w, c, g, world::link_names::GANGSTERS);
  // The position comes from the old object, so this has to run before it is retired. A tile of
  // kind 1 to 11 passes to the new gangster if he was posted.
  if (const auto* e = w.obj(l).data.entity(); e && e->pos.x >= 0 && e->pos.y >= 0 && posted) {
    const std::size_t x = static_cast<std::size_t>(e->pos.x), y = static_cast<std::size_t>(e->pos.y);
    const std::size_t block = world::block_index(x, y, w.game.city.width), tile = world::tile_in_block(x, y);
    if (const auto* b = w.game.city.blocks.get(block); b && tile < b->tiles.size() && b->tiles[tile].kind >= 1 &&
                                                       b->tiles[tile].kind <= 11)
      (void)map::tile_controller::set_controller_on(w, w.place_map_shared(), block, tile, true, c);
  }
  gangs::actions::retire(w, l);
  w.reindex();
  gangs::roster::refresh_attitudes(w, c);
}

void check_plans(world::World& w, std::uint32_t s, ObjId g, ObjId l, Record& r) {
  std::string men;
  if (const auto* lt = lieutenant(w, l))
    for (std::size_t i = 0; i < lt->plans_a.size(); ++i) men += base::cat(i ? ", " : "", lt->plans_a[i].head.men);
  mark(w, base::cat("  himself squad ", squad_counts(w, l), " plans men [", men, "]"));
  // One working serial runs through all tries and is stored after the loop, so a retry goes on
  // from the numbers the last try used.
  std::uint16_t serial = w.order_serial;
  for (;;) {
    world::probes::mark_obj(0x4917D0, w, l);
    const auto result = plans::checks::run_check(w, g, l, serial).result;
    mark(w, base::cat("  check try ", check_text(result)));
    auto* lt = lieutenant(w, l);
    if (!lt) break;
    // Written on every try, so the code of the last check is the one that stays.
    lt->load = static_cast<std::uint32_t>(plans::check_code(result));
    if (result || lt->plans_a.empty()) break;
    // The last plan goes first, so earlier plans have precedence. If the first two of three plans
    // pass without the third, two checks are run and one plan is dropped.
    const auto id = static_cast<std::int32_t>(lt->plans_a.back().plan_id);
    (void)plans::store::remove_from(w, l, plans::store::List::A, id);
    r.add(F::PLANS_DROPPED, 1);
  }
  w.order_serial = serial;
  mark(w, "  check");
  gangs::takings::lieutenant_booking(w, s, l, false, true, r);
}

ObjId gang_of_slot(const world::World& w, std::uint32_t s) {
  const ObjId g = w.gang_slots.at(s).gang;
  if (!w.obj(g).data.get<Class::Gang>() || w.obj(g).cls != Class::Gang) base::fatal("gang slot holds a gang");
  return g;
}

}  // namespace

// Removes both halves of a route, the record and the links under its prefix; links left behind
// would refer to a route that is gone. The links are first searched read-only, so an object
// without any is not opened for writing.
void free_current_order(world::World& w, ObjId p) {
  const auto c = static_cast<std::uint8_t>(w.obj(p).cls);
  if (c >= 11 && c <= 30)
    if (auto* person = w.obj_mut(p).data.part<rec::Person>()) person->route.reset();
  if (std::ranges::any_of(w.obj(p).links, [](const auto& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); }))
    std::erase_if(w.obj_mut(p).links, [](const world::object::Link& l) { return l.field.starts_with(world::link_names::ROUTE_PREFIX); });
}

void gang_lists_week(world::World& w, std::uint32_t s, bool g8, bool gw6, Record& r) {
  const ObjId g = gang_of_slot(w, s);
  // Walked before the jail list, whose released members join this list and get their step there;
  // the other way round they would be stepped twice.
  each(w, g, world::link_names::HOODS_A, [&](ObjId m) {
    if (gone(w, m)) {
      r.add(F::RETIRED, 1);
      gangs::actions::retire(w, m);
    } else {
      week_of(w, m, r);
    }
  });
  mark(w, "pool");
  (void)gangs::gang_week_update::candidates_week(w, s, r);
  mark(w, "candidates");
  each(w, g, world::link_names::HOODS_B, [&](ObjId m) {
    free_current_order(w, m);
    auto* a = world::object::is_actor(w.obj(m).cls) && w.obj(m).data.actor() ? w.obj_mut(m).data.actor() : nullptr;
    // Has to come before the gone test: a state of 1 is cleared and the member lives on, while any
    // other nonzero state retires him.
    if (a && world::life_state(*a) == 1) world::set_life_state(*a, 0);
    // Without a record there is no state or flag to read, so such an actor is released.
    const bool actor_without_record = world::object::is_actor(w.obj(m).cls) && !w.obj(m).data.actor();
    if (!actor_without_record && gone(w, m)) {
      r.add(F::RETIRED, 1);
      gangs::actions::retire(w, m);
      return;
    }
    if (!actor_without_record && held(w, m)) return;
    gangs::actions::attach(w, m, g, world::link_names::HOODS_A);
    r.add(F::RELEASED, 1);
    week_of(w, m, r);
  });
  mark(w, "jail");
  for (const char* list : {world::link_names::LIEUTENANTS_A, world::link_names::LIEUTENANTS_B})
    each(w, g, list, [&](ObjId l) { lieutenant_week(w, s, l, g8, gw6, r); });
  mark(w, "lieutenants");
  each(w, g, world::link_names::GANGSTERS, [&](ObjId c) {
    const auto* rc = w.obj(c).cls == Class::Gangster ? w.obj(c).data.get<Class::Gangster>() : nullptr;
    const std::uint8_t life = w.obj(c).data.life_state().value_or(0);
    // A posted gangster keeps his rank unless his life state is 2 or 3; the others become hoods in
    // the pool and have their week as such.
    if (rc && (rc->squad_flags & 1) != 0 && life != 2 && life != 3) {
      gangs::takings::gangster_week(w, s, c, g8, gw6, r);
      return;
    }
    if (w.faults.gw10) {
      gangs::roster::hoods_114_to_pool(w, g, c);
      drop(w, c, {world::person_links::CAR});
    }
    const auto h = gangs::roster::convert_to_hood(w, c);
    if (!h) return;
    drop(w, *h, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
    world::person_links::set_gang(w, *h, g);
    gangs::actions::attach(w, *h, g, world::link_names::HOODS_A);
    r.add(F::GANGSTERS_TO_HOODS, 1);
    week_of(w, *h, r);
  });
  mark(w, "gangsters");
}

// The steps depend on their order: reports before the old week is cleared, members regrouped
// before the plans are measured against the squad, and his own fate last.
void lieutenant_week(world::World& w, std::uint32_t s, ObjId l, bool g8, bool gw6, Record& r) {
  const ObjId g = gang_of_slot(w, s);
  r.add(F::LIEUTENANTS, 1);
  people::Stubs notes;
  orders::order_report::lieutenant_report_orders(w, notes, l);
  w.lt_flags_clear(l);
  mark(w, base::cat("lt ", l, " report squad ", squad_counts(w, l), " cars ", len(w, l, world::link_names::VEHICLES)));
  for (const auto& [text, n] : notes.counts) r.add(F::DIVERGENCES, static_cast<std::int64_t>(n));
  if (auto* lt = lieutenant(w, l)) {
    // The week copies and slots are emptied together with the links that carry their prefixes,
    // since those links would otherwise point into empty lists.
    lt->plans_b.clear();
    lt->slots.clear();
    lt->slots_none = false;
    lt->week_hour = 0;
    lt->money_own = 0;
  }
  if (std::ranges::any_of(w.obj(l).links, [](const auto& x) {
        return x.field.starts_with(world::link_names::PLANS_B_PREFIX) || x.field.starts_with(world::link_names::SLOTS_PREFIX);
      }))
    std::erase_if(w.obj_mut(l).links, [](const world::object::Link& x) {
      return x.field.starts_with(world::link_names::PLANS_B_PREFIX) || x.field.starts_with(world::link_names::SLOTS_PREFIX);
    });
  // The opening booking, with true and false; check_plans and demote_posted make the closing one
  // with the two flags swapped. It is passed over for one who is gone or held.
  if (!gone(w, l) && !held(w, l)) gangs::takings::lieutenant_booking(w, s, l, true, false, r);
  mark(w, "  booking");
  // Before the "hoods_b" pass, because members coming back from there join this list and have
  // their week in that pass.
  squad_walk(w, l, gw6, r);
  each(w, l, world::link_names::HOODS_B, [&](ObjId m) {
    free_current_order(w, m);
    bool detached = false;
    if (member(w, m)) {
      if (held(w, m)) return;
      if (no_slot(w, m)) {
        // A member without a slot leaves the lists but still has his weekly step below.
        gangs::actions::detach(w, m);
        detached = true;
      }
    }
    if (!detached) {
      if (has_gang(w, m))
        gangs::actions::attach(w, m, l, world::link_names::HOODS_A);
      else
        gangs::actions::detach(w, m);
    }
    drop(w, m, {world::person_links::SQUAD_LEADER});
    week_of(w, m, r);
  });
  // Those still here were held in the pass above. They go to the gang's "hoods_b", which
  // gang_lists_week has already walked, so they wait there until the next week.
  each(w, l, world::link_names::HOODS_B, [&](ObjId m) {
    gangs::actions::attach(w, m, g, world::link_names::HOODS_B);
    drop(w, m, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
    r.add(F::JAILED, 1);
  });
  each(w, l, world::link_names::HOODS, [&](ObjId m) {
    week_of(w, m, r);
    // The step may have ended or moved him, and then he must not be regrouped.
    if (!live(w, m) || !owned_by(w, m, l, world::link_names::HOODS)) return;
    gangs::actions::detach(w, m);
    drop(w, m, {world::person_links::SQUAD_LEADER});
    regroup(w, l, m);
  });
  mark(w, "  hoods");
  vehicles(w, g, l, r);
  mark(w, "  vehicles");
  squad_gangsters(w, s, g, l, g8, gw6, r);
  mark(w, "  squad gangsters");
  plan_drops(w, l, r);
  mark(w, "  plan drops");

  if (gone(w, l)) {
    // Cleared before the squad is released and he is retired, so his takings do not go with him.
    if (auto* lt = lieutenant(w, l)) lt->base.takings = 0;
    gangs::roster::release_squad(w, g, l);
    r.add(F::LIEUTENANTS_RETIRED, 1);
    gangs::actions::retire(w, l);
    return;
  }
  if (held(w, l)) {
    gangs::roster::release_squad(w, g, l);
    gangs::takings::gangster_week(w, s, l, g8, gw6, r);
    // Here the gangster's week runs first and the takings are cleared after it, but before the
    // conversion to a hood.
    if (auto* lt = lieutenant(w, l)) lt->base.takings = 0;
    if (const auto n = gangs::roster::convert_to_hood(w, l)) {
      drop(w, *n, {world::person_links::SQUAD_LEADER, world::person_links::LIEUTENANT});
      gangs::actions::attach(w, *n, g, world::link_names::HOODS_B);
    }
    r.add(F::LIEUTENANTS_JAILED, 1);
    return;
  }
  // Bit 0 of the squad flags marks a posted lieutenant. Being gone or held has been dealt with
  // above and goes before it.
  if (const auto* lt = lieutenant(w, l); lt && (lt->base.squad_flags & 1) != 0) {
    demote_posted(w, s, g, l, g8, gw6, r);
    return;
  }
  gangs::takings::gangster_week(w, s, l, g8, gw6, r);
  // His own week may have retired or moved him, so the plans are checked only while he lives and
  // stands in one of the gang's two lieutenant lists.
  if (live(w, l) && (owned_by(w, l, g, world::link_names::LIEUTENANTS_A) || owned_by(w, l, g, world::link_names::LIEUTENANTS_B))) check_plans(w, s, g, l, r);
}

Record book_takings(world::World& w, std::uint32_t slot, bool g8, bool gw6) {
  Record r;
  gang_lists_week(w, slot, g8, gw6, r);
  return r;
}

// Starting again throws away what was recorded so far; the trace belongs to the calling thread.
void trace_start() { TRACE.emplace(); }

std::vector<std::pair<std::string, std::uint32_t>> trace_take() {
  auto out = TRACE ? std::move(*TRACE) : std::vector<std::pair<std::string, std::uint32_t>>{};
  // Moving the records out leaves the optional engaged, so without the reset marks would go on
  // being collected.
  TRACE.reset();
  return out;
}

}  // namespace sim::plans::lt_week
