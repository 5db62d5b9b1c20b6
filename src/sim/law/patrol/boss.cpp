/*
 * Runs one tick of a police or FBI squad boss and keeps the helpers that read and write his
 * order's state. A goal at the front of the queue is worked first, by the officer engine, the
 * tailing code or the car code; only with an empty queue does the current order take its next
 * step. Order steps therefore queue goals and return, and carry on in a later tick. Phase and done
 * bit share the order head's flag word, which the arrest steps use as well.
 */
#include "sim/law/patrol/boss.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "sim/law/force_links.hpp"
#include "sim/law/patrol/arrest/steps.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/law/patrol/officer/deliver.hpp"
#include "sim/law/patrol/officer/engine.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/prune.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/seen.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/orders/tail/tail.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"

namespace sim::law::patrol::squad {

namespace {

using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;
using people::PeopleRun;
namespace kind = world::goals::kind;

// Bit 6 marks an order as done, and bits 10 to 14 hold its phase. steps.cpp repeats both masks, so
// a change must be made in both places.
constexpr std::uint16_t DONE_BIT = 0x40, PHASE_BITS = 0x7C00;
constexpr std::uint8_t ESCORT_ORDER = 4;  // a member busy with it does not hold up the squad's stand
constexpr std::uint8_t SHOOT = 3;

// The order head must exist; there is no test for it here.
void set_target(Person& p, const world::Pos& at) { world::destination(*p.head) = at.to_saved(); }

bool grid_empty(const formats::save::objects::BitGrid& g) {
  return std::none_of(g.data.begin(), g.data.end(), [](std::uint8_t b) { return b != 0; });
}

// A member counts as busy while its stored record has an order other than
// kind 4.
bool member_busy(const World& w, ObjId m) {
  // A member without a record, a person part or a route does not count as busy, so a missing one
  // cannot hold up the squad.
  if (m >= w.objects.size()) return false;
  const auto* civ = world::person_part(w.obj(m).data);
  return civ && civ->base.route && civ->base.route->head.order_type != ESCORT_ORDER;
}

void stand_for_squad(Person& p, World& w) {
  const auto ms = w.obj(p.id).child_list(world::link_names::MEMBERS);
  // The front goal must be the stand itself. Its word at 8 becomes 1 once no member is busy; a
  // squad without members gets this at once.
  if (std::none_of(ms.begin(), ms.end(), [&](ObjId m) { return member_busy(w, m); })) p.goals.front().set_u16(8, 1);
}

// Looking around happens every 12th tick and delivering what was seen every 16th, offset by 8.
// Both fall on the same tick at 24, 72, 120 and so on, and then the scan goes first so that
// delivery works on the fresh list.
void tail(Person& p, World& w, PeopleRun& run, std::uint8_t& scratch, std::uint32_t options,
          const world::goals::Goal& copy, bool& squad_steps) {
  if (p.tick_counter % 12 == 0 && run.tick) {
    const auto list = officer::seen(w, p.id);
    auto kept = officer::prune(w, p, list.list(), *run.tick);
    officer::scan(p, w, run, kept, options);
    officer::set_seen(w, p.id, kept);
  }
  if ((p.tick_counter & 15) == 8) {
    // The watch must be set up before deliver, which may change the goals, and its previous state
    // is handed back to finish afterwards.
    auto previous = people::goal_pool::watch(run.goal_watch, p.id);
    officer::deliver(p, w, run, scratch, options);
    const bool reused = people::goal_pool::finish(run.goal_watch, std::move(previous));
    if (reused && p.head && !p.goals.empty() && p.goals.front().kind() == SHOOT) {
      orders::tail::gangster_tail_tick_other(p, w, run);
      return;
    }
  }
  // The tail goes on only if the front goal still equals the one the tick began with. Otherwise
  // the caller is told through squad_steps that this was not a squad step.
  if (p.head && !p.goals.empty() && p.goals.front() == copy)
    orders::tail::gangster_tail_tick(p, w, run);
  else
    squad_steps = false;
}

void vehicle(Person& p, World& w, PeopleRun& run, std::uint8_t& scratch, std::uint32_t options,
             const world::goals::Goal& copy) {
  // Byte 12 of the goal is the stage of the ride: 1 waits for boarding, 2 rides and 3 gets out.
  // Another value drops the goal and starts the next one, so a bad stage cannot block the queue.
  switch (copy.u8(12)) {
    case 1: board_wait(p, w, run, copy.u8(22)); break;
    case 2: {
      officer::engine(p, w, run, scratch, options);
      const auto cars = w.obj(p.id).child_list(world::link_names::VEHICLE);
      if (!cars.empty() && cars.front() < w.objects.size()) {
        const ObjId car = cars.front();
        car_doors::close_all(w, car);
        // The boss takes the car's position after the engine has run, so he stays with the car
        // whatever the engine did to his own position.
        if (const auto* v = w.obj(car).data.vehicle()) p.pos = v->base.pos;
      }
      break;
    }
    case 3: leave_car(p, w, run, copy); break;
    default:
      if (!p.goals.empty()) p.goals.pop_front();
      officer::start_goal(p, w, run);
  }
}

// An empty area grid ends a police patrol at once; for the FBI it is noticed only when no point
// can be picked. The boss stays on patrol while phase is 0 and the squad is ready, with a new
// point drawn whenever his goals run out.
void patrol(Person& p, World& w, PeopleRun& run, bool fbi) {
  const bool is_done = done(p);
  if (fbi) {
    if (is_done) return next_order(p, w, run);
  } else {
    const bool empty = grid_empty(p.head->grid_28);
    if (empty || is_done) {
      set_done(p);
      return next_order(p, w, run);
    }
  }
  if (phase(p) != 0) return;
  if (!squad_ready(w, p.id)) {
    if (fbi) return wait_for_squad(p, w, run);
    const std::uint32_t r = w.rng.next();
    // The wait is 48 to 111: a draw of 70 gives 70 & 63 = 6, so 54.
    officer::push_stop(p.goals, 0, static_cast<std::uint16_t>(48 + (r & 63)));
    return officer::start_goal(p, w, run);
  }
  if (!run.tables.map) return;
  const auto at = point::pick_point(*run.tables.map, w.rng, p.head->grid_28, POINT_TRIES);
  if (!at) {
    // No street tile in the area: the patrol ends rather than draw its
    // tries again every tick.
    if (run.stubs) run.stubs->hit(fbi ? NOTE_FBI_NO_POINT : NOTE_PATROL_NO_POINT);
    set_done(p);
    return next_order(p, w, run);
  }
  set_target(p, *at);
  go(p, w, run);
}

// The objects a subject's witness links name, by their place in the list,
// and the number of such links.
std::pair<std::vector<ObjId>, std::uint32_t> subject_people(const World& w, ObjId subject) {
  std::vector<std::pair<std::uint32_t, ObjId>> named;
  std::uint32_t n = 0;
  for (const auto& l : w.obj(subject).links) {
    if (l.field != world::link_names::WITNESSES) continue;
    // The count includes links without a target, so it can be larger than the list. Whoever picks
    // a person by this count must check the index against the list.
    ++n;
    if (const auto to = l.target.to()) named.emplace_back(l.at[0], *to);
  }
  // The stable sort keeps links with the same place in their stored order.
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<ObjId> ids;
  for (const auto& e : named) ids.push_back(e.second);
  return {ids, n};
}

// One draw in three finds nothing and ends the order. The boss otherwise heads for the event or a
// linked person and moves to phase 1; the event must also be in an enterable place.
void investigate_phase0(Person& p, World& w, PeopleRun& run) {
  if (!squad_ready(w, p.id)) return;
  const auto subject = force_links::live_case_of(w, p.id, false);
  if (!subject) return set_done(p);
  const auto [people_of, n] = subject_people(w, *subject);
  const auto where = arrest::investigate_step(w.rng, n);
  switch (where.kind) {
    case arrest::Investigate::Nothing: return set_done(p);
    case arrest::Investigate::Event: {
      const auto* ev = w.obj(*subject).data.get<Class::CrimeEvent>();
      const world::Pos at = ev ? world::Pos::from_saved(ev->pos) : world::Pos::none();
      set_target(p, at);
      bool enterable = false;
      if (run.tables.map) {
        map::behaviour::MapStreets streets(*run.tables.map);
        enterable = map::behaviour::building_enterable(w.rng, streets, at.x, at.y);
      }
      if (!enterable) return set_done(p);
      go(p, w, run);
      return set_phase(p, 1);
    }
    case arrest::Investigate::Person: {
      world::Pos at = world::Pos::centre(0, 0);
      // With 3 links of which one has no target, a pick of 2 is past the 2 listed people, and the
      // target stays at tile (0, 0).
      if (where.person < people_of.size() && people_of[where.person] < w.objects.size())
        if (const auto* civ = world::person_part(w.obj(people_of[where.person]).data)) {
          const auto& pos = civ->base.base.base.pos;
          at = world::Pos::centre(pos.x, pos.y);
        }
      set_target(p, at);
      go(p, w, run);
      return set_phase(p, 1);
    }
  }
}

// After the walk, phase 1 makes the squad stand for the order's countdown and phase 2 sends it
// back to the station. A finished order also keeps the boss at the station, walking him back if he
// is elsewhere. Losing the live case ends the order in any phase.
void investigate(Person& p, World& w, PeopleRun& run) {
  const world::Pos st = station(w);
  if (done(p)) {
    if (p.pos.x == st.x && p.pos.y == st.y) {
      officer::push_stop(p.goals, 1, 0);
    } else {
      set_target(p, st);
      go(p, w, run);
    }
    return officer::start_goal(p, w, run);
  }
  if (!force_links::live_case_of(w, p.id, false)) return set_done(p);
  switch (phase(p)) {
    case 0: return investigate_phase0(p, w, run);
    case 1:
      // The whole phase field and the done bit are cleared before phase 2 is written, so a done
      // bit left by the walk cannot end the order before the stand.
      store_flags(*p.head, static_cast<std::uint16_t>(flags(*p.head) & ~(DONE_BIT | PHASE_BITS)));
      set_phase(p, 2);
      officer::push_stop(p.goals, 0, static_cast<std::uint16_t>(p.head->countdown));
      return copy_order_to_squad(p, w, run);
    case 2:
      set_target(p, st);
      go(p, w, run);
      return set_done(p);
    default: return set_done(p);
  }
}

// Phase 0 sends the squad to the target. Phase 1 adds 0 to 99 to the countdown and stands that
// long: a countdown of 200 and a draw of 1234 give 234. The order is already marked done then, so
// the next one follows when the stand is over.
void go_and_wait(Person& p, World& w, PeopleRun& run) {
  if (done(p)) return next_order(p, w, run);
  switch (phase(p)) {
    case 0:
      go(p, w, run);
      return set_phase(p, 1);
    case 1: {
      const std::uint32_t r = w.rng.next();
      officer::push_stop(p.goals, 0, static_cast<std::uint16_t>(static_cast<std::uint16_t>(p.head->countdown) + r % 100));
      copy_order_to_squad(p, w, run);
      officer::start_goal(p, w, run);
      return set_done(p);
    }
    default: return;
  }
}

// Until the done bit is set, this is a plain walk to the target. At the target it becomes a long
// stand that is renewed each time it runs out.
void guard(Person& p, World& w, PeopleRun& run) {
  if (!done(p)) return goto_step(p, w, run);
  const world::Pos at = target(p);
  if (p.pos.x == at.x && p.pos.y == at.y) {
    officer::push_stop(p.goals, 0, 12000);
    return officer::start_goal(p, w, run);
  }
  // The boss is done but no longer at his post, so the order goes back to phase 0 and the next
  // step walks him there again.
  store_flags(*p.head, static_cast<std::uint16_t>(flags(*p.head) & ~(DONE_BIT | PHASE_BITS)));
}

void order_branch(Person& p, World& w, PeopleRun& run) {
  // The branch goes by the class of the stored object. For an FBI leader the guard, gather,
  // go-and-wait and hold orders are skipped in favour of the next order.
  const bool fbi = w.obj(p.id).cls == Class::FbiLeader;
  switch (p.head->order_type) {
    case order::GO:
      // An x of 0xFFFF, which is -1, means no destination. The order head and the route target
      // link go together, and the next tick asks for a new order because the head is gone.
      if (static_cast<std::uint16_t>(world::destination(*p.head).x) == 0xFFFF) {
        p.head.reset();
        world::person_links::set_route_target(w, p.id, std::nullopt);
        return;
      }
      return goto_step(p, w, run);
    case order::GUARD: return fbi ? next_order(p, w, run) : guard(p, w, run);
    case order::PATROL: return patrol(p, w, run, fbi);
    case order::GO_TO: return goto_step(p, w, run);
    case order::RAID: return arrest::raid_step(p, w, run);
    case order::CHASE: return arrest::chase_step(p, w, run);
    case order::GATHER: return fbi ? next_order(p, w, run) : arrest::gather_step(p, w, run);
    case order::ESCORT: return arrest::escort_step(p, w, run);
    case order::INVESTIGATE: return fbi ? arrest::leader_investigate_step(p, w, run) : investigate(p, w, run);
    case order::GO_AND_WAIT: return fbi ? next_order(p, w, run) : go_and_wait(p, w, run);
    case order::HOLD:
      // For a police boss a hold does nothing, so the order stays until something else replaces
      // it.
      if (fbi) next_order(p, w, run);
      return;
    default: return next_order(p, w, run);
  }
}

}  // namespace

// The first byte is the low one. Bytes 0x44 and 0x04 give 0x0444, which is phase 1 with the done
// bit set.
std::uint16_t flags(const RouteHead& h) { return static_cast<std::uint16_t>(h.bits_0c[0] | h.bits_0c[1] << 8); }
void store_flags(RouteHead& h, std::uint16_t f) { h.bits_0c = {static_cast<std::uint8_t>(f), static_cast<std::uint8_t>(f >> 8)}; }
// Without an order head the helpers from here to target read as not done, phase 0 and no position,
// and the setters change nothing.
bool done(const Person& p) { return p.head && (flags(*p.head) & DONE_BIT) != 0; }
void set_done(Person& p) {
  if (p.head) store_flags(*p.head, flags(*p.head) | DONE_BIT);
}
std::uint8_t phase(const Person& p) { return p.head ? static_cast<std::uint8_t>((flags(*p.head) >> 10) & 31) : 0; }
void set_phase(Person& p, std::uint8_t ph) {
  // Just the phase bits are replaced, and only the low 5 bits of the number are kept: phase 3 is
  // stored as 0x0C00.
  if (p.head) store_flags(*p.head, static_cast<std::uint16_t>((flags(*p.head) & ~PHASE_BITS) | ((ph & 31u) << 10)));
}
world::Pos target(const Person& p) { return p.head ? world::Pos::from_saved(world::destination(*p.head)) : world::Pos::none(); }
// There is no position when the world names no police object, when its id is out of range or when
// the object is of another class.
world::Pos station(const World& w) {
  if (!w.lists.police || *w.lists.police >= w.objects.size()) return world::Pos::none();
  const auto* police = w.obj(*w.lists.police).data.get<Class::PoliceHead>();
  return police ? world::Pos::from_saved(police->pos) : world::Pos::none();
}

void boss_step(Person& p, World& w, PeopleRun& run, std::uint8_t& scratch, std::uint32_t options, bool& squad_steps) {
  const std::uint8_t n = run.tables.anims ? run.tables.anims->dirs(p.anim) : 8;
  // Both headings are reset together, even if only one is out of range, so that they keep facing
  // opposite ways. With 8 directions a heading of 8 gives 0 and 4.
  if (p.heading >= n || p.back_heading >= n) {
    p.heading = 0;
    p.back_heading = 4;
  }
  // In any other life state the engine alone runs, and neither goals nor orders are looked at
  // here.
  if (world::life_state(p) != world::life::ALIVE && world::life_state(p) != world::life::BURNING) return officer::engine(p, w, run, scratch, options);
  // This comes before the order test because it may change the order or the goals that the
  // following lines read.
  if ((p.tick_counter & 31) == 0) drop_done_marker(p, w, run);
  if (!p.head) return next_order(p, w, run);
  if (p.goals.empty()) return order_branch(p, w, run);
  switch (p.goals.front().kind()) {
    case kind::STAND:
      if (p.goals.front().u8(10) != 0) stand_for_squad(p, w);
      return officer::engine(p, w, run, scratch, options);
    case kind::COMPOUND: {
      // The goal is copied because the calls inside tail may change or remove the front goal, and
      // tail compares the two afterwards.
      const world::goals::Goal copy = p.goals.front();
      return tail(p, w, run, scratch, options, copy, squad_steps);
    }
    case kind::CAR: {
      const world::goals::Goal copy = p.goals.front();
      return vehicle(p, w, run, scratch, options, copy);
    }
    default: return officer::engine(p, w, run, scratch, options);
  }
}

}  // namespace sim::law::patrol::squad
