/*
 * Advances the long orders of a squad boss (chase, gather, raid and the FBI leader's
 * investigation) by one phase per call. The phase and the done bit live in the flag word of the
 * boss's order head, so an order resumes where the previous call left it. A step typically waits
 * for the squad, sets a destination or queues a goal, and moves the phase on; order_branch calls
 * it again once the boss's goal queue is empty. Setting the done bit ends the work, and the next
 * call decides what follows.
 */
#include "sim/law/patrol/arrest/steps.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "base/fatal.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/arrest/fbi.hpp"
#include "sim/law/patrol/arrest/raw.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/sight.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/law/patrol/steps.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/people/sounds.hpp"
#include "sim/world/map.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/world/person_links.hpp"

namespace sim::law::patrol::arrest {

namespace {

using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;
using people::PeopleRun;
namespace kind = world::goals::kind;

constexpr std::uint8_t SHOOT = 3, POLICE_BOSS = 0x12, FBI_LEADER = 0x14, HOOD = 0x1D;
constexpr std::uint16_t LONG_STAND = 12000;
// These masks must match the ones in boss.cpp, since both places change the same flag word. The
// phase takes bits 10 to 14.
constexpr std::uint16_t DONE_BIT = 0x40, PHASE_BITS = 0x7C00;
constexpr std::uint8_t RAID_PHRASE = 12;

// Speed 0 counts as 1, so a wait always runs down.
std::uint8_t speed(const World& w) { return w.speed == 0 ? 1 : w.speed; }

void squad_stand(Person& p, World& w, PeopleRun& run) {
  officer::push_stop(p.goals, 1, 0);
  officer::start_goal(p, w, run);
}

// Puts the order back to phase 0 and not done, which makes it start over on the next step. The
// other flag bits stay: 0x0C48 becomes 0x0008.
void clear_phase_and_done(Person& p) {
  if (p.head) squad::store_flags(*p.head, static_cast<std::uint16_t>(squad::flags(*p.head) & ~(DONE_BIT | PHASE_BITS)));
}

void set_target(Person& p, const world::Pos& at) {
  if (p.head) world::destination(*p.head) = at.to_saved();
}

// No value means there is no map or no such tile, which differs from a tile of kind 0;
// leader_investigate_step relies on the difference.
std::optional<std::uint8_t> tile_kind(const PeopleRun& run, const world::Pos& at) {
  if (!run.tables.map) return std::nullopt;
  const auto* t = run.tables.map->tile(at.x, at.y);
  return t ? std::optional<std::uint8_t>{t->kind} : std::nullopt;
}

bool building(std::optional<std::uint8_t> k) { return k && *k >= 1 && *k <= 11; }

// The check is handed the world's random generator, so adding, dropping or moving a call may shift
// later draws.
bool enterable(World& w, const PeopleRun& run, const world::Pos& at) {
  if (!run.tables.map) return false;
  map::behaviour::MapStreets streets(*run.tables.map);
  return map::behaviour::building_enterable(w.rng, streets, at.x, at.y);
}

// Counts the wait word down by the speed; true once it is at 0 or below.
bool waited(Person& p, const World& w) {
  if (!p.head) return true;
  // The count is tested before it is lowered, so the call that brings it to 0 or below still
  // returns false. At speed 2 a count of 5 goes to 3, 1 and -1, and the fourth call returns true.
  if (p.head->countdown <= 0) return true;
  p.head->countdown = static_cast<std::int16_t>(p.head->countdown - speed(w));
  return false;
}

world::goals::Goal chase_goal(ObjId target, const formats::save::objects::Pos& at, std::uint32_t mode) {
  auto g = world::goals::Goal::make(kind::COMPOUND);
  // The goal holds the id plus one, so object 0 is written as 1. The shoot goal in chase_step uses
  // the same form.
  g.set_u32(8, target + 1);
  g.set_pos(16, at);
  g.set_u32(24, mode);
  return g;
}

// The police boss marks the chased squad: its leader and his hoods.
void mark_chased(World& w, ObjId t) {
  const std::uint8_t type = officer::record_type(w, t);
  std::optional<ObjId> leader;
  // These two types lead a squad themselves; a hood is traced to his living leader, and for other
  // types nothing is marked.
  if (type == 0x1C || type == 0x1F) leader = t;
  if (type == HOOD) leader = world::person_links::live_squad_leader_of(w, t);
  if (!leader) return;
  raw::set_flag(w, *leader, raw::CHASED, true);
  const auto hoods = w.obj(*leader).child_list(world::link_names::HOODS);
  // The hoods are copied to a vector first because set_flag writes to world objects while the loop
  // runs.
  for (const ObjId h : std::vector<ObjId>(hoods.begin(), hoods.end())) raw::set_flag(w, h, raw::CHASED, true);
}

void follow_on(Person& o, World& w, PeopleRun& run) {
  squad::copy_order_to_squad(o, w, run);
  officer::start_goal(o, w, run);
}

}  // namespace

// Phase 0 gathers the squad and starts the pursuit, phase 1 kills, shoots or renews the pursuit,
// and phase 2 resets to phase 0. The end conditions are tested before the phase, so a lost, downed
// or arrested target stops the chase at any point.
void chase_step(Person& o, World& w, PeopleRun& run) {
  const auto t = world::person_links::live_route_target_of(w, o.id);
  const bool gone = !t || !officer::live(w, *t);
  const bool out = !gone && officer::life_state(w, *t) != 0;
  // The tests build on each other: the target's record is read only after the target is known to
  // exist and be live.
  const bool caught = !gone && !out && raw::arrested(w, *t) && officer::gang_type(officer::record_type(w, *t));
  const std::uint16_t f = o.head ? squad::flags(*o.head) : 0;
  if (gone || out || caught || (f & DONE_BIT) != 0) {
    squad::set_done(o);
    officer::queue_pop(o, w);
    return follow_on(o, w, run);
  }
  const std::uint32_t members = static_cast<std::uint32_t>(squad::members(w, o.id).size());
  const auto& at = w.obj(*t).data.entity()->pos;
  switch (squad::phase(o)) {
    case 0: {
      if (!squad::squad_ready(w, o.id)) return squad_stand(o, w, run);
      const bool near = steps::find_near(o, w, run, *t);
      clear_phase_and_done(o);
      squad::set_phase(o, 1);
      // A value of 1 or more is what sends phase 1 to the shoot goal, so a target found near is
      // shot at instead of being pursued again. Adding 1 keeps the value above 0 even with no
      // members.
      if (near && o.head) o.head->value = members + 1;
      // The mode is 11, or 35 when order flag 0x08 is set, and 64 more for a near target: 75 or
      // 99. The flags were read before the reset above, which leaves bit 0x08 alone anyway.
      const std::uint32_t mode = ((f & 0x08) != 0 ? 35u : 11u) + (near ? 64u : 0u);
      o.goals.push_front(chase_goal(*t, at, mode));
      if (o.kind == POLICE_BOSS) mark_chased(w, *t);
      return follow_on(o, w, run);
    }
    case 1: {
      const world::Pos own = world::Pos::from_saved(o.pos);
      const bool inside = building(tile_kind(run, own)) && at.x == o.pos.x && at.y == o.pos.y;
      if (inside) {
        squad::set_phase(o, 2);
        // The boss is a working copy. It is stored before the death is handled and loaded again
        // afterwards, so that changes made to his record meanwhile are not overwritten by stale
        // data.
        run.store(w, o);
        people::hood_goals::die(w, run, *t);
        if (auto again = run.load(w, o.id)) o = std::move(*again);
        return;
      }
      if (o.head && o.head->value >= 1) {
        squad::set_phase(o, 2);
        o.goals.clear();
        auto g = world::goals::Goal::make(SHOOT);
        g.set_u32(8, *t + 1);
        o.goals.push_front(std::move(g));
        // The value is used up here, so a later pass through phase 1 does not shoot again unless
        // it is set anew.
        o.head->value = 0;
        return follow_on(o, w, run);
      }
      // The phase stays 1, so the pursuit is renewed with the target's current position each time
      // the queue runs empty.
      o.goals.clear();
      o.goals.push_front(chase_goal(*t, at, 35));
      return follow_on(o, w, run);
    }
    case 2:
      clear_phase_and_done(o);
      return;
    default: return;
  }
}

// Once the squad is ready, phase 0 sends it off and phase 1 marks the order done. A done order
// starts over if the boss or a member stands on the target tile; otherwise the boss takes a long
// stand.
void gather_step(Person& o, World& w, PeopleRun& run) {
  const world::Pos to = squad::target(o);
  const bool d = squad::done(o);
  const std::uint8_t ph = squad::phase(o);
  // Readiness is asked only where it matters, for an unfinished order in phase 0 or 1.
  const bool ready = !d && ph <= 1 && squad::squad_ready(w, o.id);
  if (o.pos.x == to.x && o.pos.y == to.y) {
    if (d) return clear_phase_and_done(o);
  } else if (d) {
    const auto ms = squad::members(w, o.id);
    const bool there = std::any_of(ms.begin(), ms.end(), [&](ObjId m) {
      const auto* e = m < w.objects.size() ? w.obj(m).data.entity() : nullptr;
      return e && e->pos.x == to.x && e->pos.y == to.y;
    });
    if (there) return clear_phase_and_done(o);
    officer::push_stop(o.goals, 0, LONG_STAND);
    return follow_on(o, w, run);
  }
  if (d) return;
  if (ph > 1) return;
  if (!ready) return squad_stand(o, w, run);
  if (ph == 0) {
    squad::set_phase(o, 1);
    return squad::go(o, w, run);
  }
  squad::set_done(o);
}

// Phase 0 walks to the door, phase 1 goes in and raises the alarm, and phase 3 waits and makes the
// arrests. Phase 2 is not used. A finished raid holds the next order back until the squad is
// ready.
void raid_step(Person& o, World& w, PeopleRun& run) {
  if (squad::done(o)) {
    if (squad::squad_ready(w, o.id)) squad::next_order(o, w, run);
    return;
  }
  const bool fbi = o.kind == FBI_LEADER;
  const world::Pos t = squad::target(o);
  const std::uint8_t ph = squad::phase(o);
  if (ph <= 1 && !squad::squad_ready(w, o.id)) return squad_stand(o, w, run);
  switch (ph) {
    case 0: {
      if (!enterable(w, run, t)) return squad::set_done(o);
      if (run.tables.map && w.on_map(t.x, t.y) && building(tile_kind(run, t))) {
        world::Pos door = t;
        // The walk aims at the door position worked out from the tile, while the order's own
        // target is put back right after go, because the later phases need the building itself.
        map::path::door_step(*run.tables.map, w.rng, door, 1);
        set_target(o, door);
      }
      squad::go(o, w, run);
      set_target(o, t);
      return squad::set_phase(o, 1);
    }
    case 1: {
      if (fbi) squad::set_phase(o, 3);
      if (!enterable(w, run, t)) return squad::set_done(o);
      squad::set_phase(o, 3);
      squad::go(o, w, run);
      // This covers an 11 by 11 square, 121 tiles, around the boss's own position and not around
      // the target. The target tile then gets its own call with different arguments.
      for (std::int16_t dx = -5; dx <= 5; ++dx)
        for (std::int16_t dy = -5; dy <= 5; ++dy)
          orders::squad::alarm_tile_mode(w, run, o.id, static_cast<std::int16_t>(o.pos.x + dx),
                                         static_cast<std::int16_t>(o.pos.y + dy), 23, 3, false);
      orders::squad::alarm_tile_mode(w, run, o.id, t.x, t.y, 22, 1, false);
      people::sounds::say1(w, o.id, o.pos, RAID_PHRASE);
      return;
    }
    case 3: {
      if (!waited(o, w)) return;
      // Done is set before the arrest calls, so the raid is carried out once even if nobody on the
      // tile can be arrested.
      squad::set_done(o);
      std::uint8_t scratch = 0;
      if (fbi) {
        fbi_raid_tile(o, w, t.x, t.y);
        return fbi_arrest_at_tile(o, w, run, scratch, t.x, t.y);
      }
      return arrest_at_tile(o, w, run, scratch, t.x, t.y);
    }
    default: return;
  }
}

std::uint16_t fbi_wait(const World& w) {
  // Row 33 exists only from 34 rows on.
  const auto& rows = w.tables.crime_types;
  return rows.size() < 34 ? 0 : static_cast<std::uint16_t>(rows[33].value1);
}

namespace {

// An event's witnesses, by link place, then person.
std::vector<ObjId> event_people(const World& w, ObjId event) {
  std::vector<std::pair<std::uint32_t, ObjId>> named;
  for (const auto& l : w.obj(event).links)
    if (l.field == world::link_names::WITNESSES)
      if (const auto to = l.target.to()) named.emplace_back(l.at[0], *to);
  // Pairs sort by place and then by id, so the order does not depend on how the links are stored.
  // Links without a target were left out.
  std::sort(named.begin(), named.end());
  std::vector<ObjId> out;
  for (const auto& e : named) out.push_back(e.second);
  return out;
}

// Sends the squad to the index-th person's stored tile, dead or alive (tile
// (0, 0) past the list or for an object that is no person) and moves the
// index on.
void visit_next(Person& o, World& w, PeopleRun& run, const std::vector<ObjId>& people) {
  // Only the low byte of value is the index. With 0x1202 the squad visits person 2 and the value
  // becomes 0x1203. The caller must make sure that the order head exists.
  const std::uint32_t i = o.head->value & 0xFF;
  world::Pos at = world::Pos::centre(0, 0);
  if (i < people.size() && people[i] < w.objects.size() && world::is_person_class(w.obj(people[i]).data.cls()))
    if (const auto* a = w.obj(people[i]).data.actor())
      at = world::Pos::centre(static_cast<std::int16_t>(a->spot_x.v), static_cast<std::int16_t>(a->spot_y.v));
  set_target(o, at);
  squad::go(o, w, run);
  o.head->value = (o.head->value & ~0xFFu) | ((i + 1) & 0xFF);
}

}  // namespace

// Phase 0 goes to the scene, phase 1 waits there, and phase 2 visits the linked people one by one.
// The list is rebuilt from the event on each call, so the stored index always applies to the
// current links.
void leader_investigate_step(Person& o, World& w, PeopleRun& run) {
  if (!o.head) return;
  if (squad::done(o)) {
    officer::push_stop(o.goals, 0, LONG_STAND);
    officer::start_goal(o, w, run);
    return squad::copy_order_to_squad(o, w, run);
  }
  const auto e = force_links::live_case_of(w, o.id, true);
  if (!e) return squad::set_done(o);
  const auto people = event_people(w, *e);
  switch (squad::phase(o)) {
    case 0: {
      const auto* ev = w.obj(*e).data.get<Class::CrimeEvent>();
      const world::Pos scene = ev ? world::Pos::from_saved(ev->pos) : world::Pos::at(-1, -1, 0x30, 0x30);
      set_target(o, scene);
      if (!enterable(w, run, scene)) return squad::set_done(o);
      squad::go(o, w, run);
      // A scene on a tile of kind 0 skips the wait of phase 1, and the visits start with the first
      // person.
      if (w.on_map(scene.x, scene.y) && tile_kind(run, scene) == std::uint8_t{0}) {
        o.head->value = o.head->value & ~0xFFu;
        return squad::set_phase(o, 2);
      }
      o.head->countdown = static_cast<std::int16_t>(fbi_wait(w));
      return squad::set_phase(o, 1);
    }
    case 1:
      if (!waited(o, w)) return;
      squad::set_phase(o, 2);
      if (people.empty()) return squad::set_done(o);
      return visit_next(o, w, run, people);
    case 2:
      if (!waited(o, w)) return;
      // When the index has passed the last person, the investigation is done.
      if ((o.head->value & 0xFF) < people.size()) return visit_next(o, w, run, people);
      return squad::set_done(o);
    default: return;
  }
}

Investigate investigate_step(core::rng::GameRng& rng, std::uint32_t people) {
  // The second draw is taken only when a person is picked from a list that is not empty. With 5
  // people, draws of 8 and 13 give 8 mod 3 = 2 and then person 13 mod 5 = 3.
  const std::uint32_t r = rng.next() % 3;
  if (r == 1) return {Investigate::Event, 0};
  if (r == 2 && people > 0) return {Investigate::Person, rng.next() % people};
  return {};
}

}  // namespace sim::law::patrol::arrest
