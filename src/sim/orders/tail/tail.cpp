/*
 * Runs the order to tail a target and the follow goal that carries it out. `step` starts the
 * following; after that `gangster_tail_tick` wraps the person in a `Follow` and calls its `tick`.
 * The tick renews the target, updates sight and acts on the state kept in the goal: 0 new, 1
 * searching, 2 heading for the last known place, 3 trying a guess beyond it, 4 close to the
 * target. Messages, starting a goal and leaving a car may put another goal in front, so
 * `following()` is asked again before the goal's fields are touched.
 */
#include "sim/orders/tail/tail.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "sim/core/arith.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/tail/club_tail.hpp"
#include "sim/orders/fight/follow_start.hpp"
#include "sim/orders/fight/order_fight.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/squad/squad_walk.hpp"
#include "sim/orders/tail/tail_move.hpp"
#include "sim/orders/tail/watch_spot.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/hood_goals/tail.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/vehicles/gangster_drive.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::tail {

namespace os = order_state;
using world::object::ObjId;

inline constexpr const char* NOTE_NEW_GOAL =
    "Gangster_tail_tick on a new goal in the old tail goal's block with a tail order type";

namespace {

// A follow goal lives only under a head order of one of these types; `gangster_tail_tick` pops it
// under others.
bool follow_order(std::uint8_t type) { return type == 15 || type == 20 || type == 24 || type == 26 || type == 29; }

bool live_person(const world::World& w, ObjId id) {
  if (id >= w.objects.size() || w.is_dead(id) || !world::object::is_actor(w.obj(id).cls)) return false;
  const auto life = w.obj(id).data.life_state();
  return life && *life == 0;
}

}  // namespace

void step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (!p.head) return;
  const bool ready = order_steps::squad_ready(w, p.id);
  // The order takes several calls. One with a ready squad in phase 0 starts the follow, one that
  // finds a later phase only marks the order done, and the call after that sees DONE and moves on.
  if (os::has(*p.head, world::order_flags::DONE)) return order_steps::next_order(p, w, run);
  if (os::phase(*p.head) != 0) return os::set_done(*p.head);
  if (!ready) return order_steps::push_stop_wait(p, w, run);
  fight::start_follow(p, w, run, world::person_links::route_target_of(w, p.id), 33, false);
}

namespace {

namespace gk = world::goals::kind;
using world::goals::Goal;
using Pos = formats::save::objects::Pos;
using world::object::Class;

// The follow goal's fields.
constexpr std::size_t TARGET = 0x08, PLACE = 0x10, WORD = 0x18, STATE = 0x1C;
// Bit 6 of WORD. Bits 3 to 5 hold the mode read by `new_goal`, and bits 0 to 2 choose the action
// once close: a word of 33 means mode 4 with action 1.
constexpr std::uint16_t IN_SIGHT = 0x40;
// Distances are in fine units, 96 to a tile, so driving starts at 11 tiles and a near search ends
// at 15. STEP_UNSEEN is in whole tiles, as `move_towards` expects.
constexpr std::int32_t CAR_FROM = 1056, NEAR_SEARCH = 1440, STEP_UNSEEN = 20;
constexpr std::uint16_t SEARCH_STAND = 80, CLOSE_STAND = 16;
// Two and three tiles, compared with each axis on its own and not with the straight distance.
constexpr std::int32_t CLOSE = 192, KEEP_CLOSE = 288;
constexpr std::uint8_t MSG_FOUND = 2, MSG_LOST = 5;

bool officer_leader(std::uint8_t k) { return k == 0x12 || k == 0x14; }
bool gang_leader(std::uint8_t k) { return k == 0x1C || k == 0x1F; }
bool gang_class(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

std::uint8_t record_type(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto* e = w.obj(id).data.entity();
  return e ? e->kind : 0;
}

std::int32_t sign(std::int32_t v) { return (v > 0) - (v < 0); }

// A walk sub-goal whose x or y step points away from the place.
bool points_away(const Goal& walk, const Pos& from, const Pos& to) {
  // An axis on which the place is level never counts as away: with rx = -40 a step sx = 1 points
  // away, with rx = 0 it does not.
  const std::int32_t rx = people::goals::fine_x(to) - people::goals::fine_x(from);
  const std::int32_t ry = people::goals::fine_y(to) - people::goals::fine_y(from);
  const std::int32_t sx = walk.i8(0x08), sy = walk.i8(0x09);
  return (sx != 0 && sx == -sign(rx)) || (sy != 0 && sy == -sign(ry));
}

// The follow goal of one leader, on foot or by car.
struct Follow {
  world::Person& p;
  world::World& w;
  people::PeopleRun& run;
  // Settled once per tick by `gangster_tail_tick`; it is not refreshed when the squad leaves the
  // car in the middle of a tick.
  bool car;

  bool following() const { return !p.goals.empty() && p.goals.front().kind() == gk::COMPOUND; }
  Goal& goal() { return p.goals.front(); }
  std::uint32_t state() { return goal().u32(STATE); }
  // Does nothing once another goal is in front, so the state cannot be written into a goal whose
  // bytes mean something else. `set_place` and `sub_clear` keep the same rule.
  void set_state(std::uint32_t s) {
    if (following()) goal().set_u32(STATE, s);
  }
  Pos place() { return goal().pos(PLACE); }
  void set_place(const Pos& at) {
    if (following()) goal().set_pos(PLACE, at);
  }
  bool has_sub() { return following() && !goal().sub.empty(); }
  void sub_clear() {
    if (following()) goal().sub.clear();
  }
  bool building(const Pos& at) const {
    if (!w.on_map(at.x, at.y)) return false;
    const auto k = run.tables.map->kind_at(at.x, at.y);
    return k && *k >= 1 && *k <= 11;
  }

  void start() { people::messages::start_goal(p, w, run); }
  void cc_start() {
    squad::squad_walk(p, w, run);
    start();
  }
  void plan_raw(const Pos& to, std::uint8_t mode) {
    if (!following()) return;
    people::plan_path_into(*run.tables.map, w.rng, goal().sub, world::Pos::from_saved(p.pos),
                           world::Pos::from_saved(to), mode, 0, w.faults.gm2);
  }
  void plan_sub(const Pos& to) {
    sub_clear();
    plan_raw(to, 1);
    cc_start();
  }
  void pop_start() {
    if (p.goals.empty()) return;
    // `free_one` is given the goal itself, so it has to run before the pop destroys it.
    people::goal_pool::free_one(run.goal_watch, p.id, p.goals.front());
    p.goals.pop_front();
    start();
  }
  void end_tail() {
    // A true from `leave_car` ends the call with the tail goal still in the list; the pop is left
    // to a later call.
    if (vehicles::leave_car::leave_car(p, w, run)) return;
    pop_start();
  }
  void finish() { car ? end_tail() : pop_start(); }

  void walk_to(const Pos& to) {
    // Below 11 tiles the squad goes on foot. When leaving puts a CAR goal in front, the follow
    // goal can't take a path in this call, so planning stops there.
    if (distance(p.pos, to) < CAR_FROM) {
      if (vehicles::leave_car::leave_car(p, w, run) && !p.goals.empty() && p.goals.front().kind() == gk::CAR) return;
      return plan_sub(to);
    }
    if (gang_leader(p.kind)) return vehicles::gangster_drive::drive(p, w, run, world::Pos::from_saved(to));
    if (officer_leader(p.kind)) {
      const auto cars = w.obj(p.id).child_list(world::link_names::VEHICLE);
      if (!cars.empty()) law::patrol::squad::drive(p, w, run, cars.front(), world::Pos::from_saved(to));
    }
  }
  // On foot `plan_sub`, by car `walk_to`.
  void head_for(const Pos& to) { car ? walk_to(to) : plan_sub(to); }

  bool settled_at(const Pos& at) const {
    if (at.x < 0 || at.y < 0 || !w.on_map(at.x, at.y)) return false;
    return run.tables.map->on_pavement(at.x, at.y, at.sx, at.sy) || building(at);
  }
  bool squad_settled() const {
    if (!settled_at(p.pos)) return false;
    // Dead members and ids beyond the object list don't hold the squad back; one live member off
    // the pavement and outside a building does.
    for (const ObjId id : w.obj(p.id).child_list(vehicles::leave_car::squad_list(w.obj(p.id).cls))) {
      if (id >= w.objects.size() || w.is_dead(id)) continue;
      const auto* e = w.obj(id).data.entity();
      if (e && !settled_at(e->pos)) return false;
    }
    return true;
  }

  void close_walk(const Pos& to) {
    // A path is kept while its first walk does not lead away from the target, which spares a new
    // plan on each tick. With no sub-goals left a path is planned at once.
    if (has_sub()) {
      const Goal& first = goal().sub.front();
      if (first.kind() == gk::WALK && points_away(first, p.pos, to)) plan_sub(to);
      return;
    }
    plan_raw(to, 1);
    cc_start();
  }

  void close_follow(const Pos& to) {
    if (!has_sub()) return plan_sub(to);
    // Two limits keep the squad from flickering between standing and walking. It stands once both
    // axes are under 192 and walks again when either exceeds 288, so at 250 a standing squad stays
    // and a walking one goes on.
    const std::int32_t dx = std::abs(people::goals::fine_x(to) - people::goals::fine_x(p.pos));
    const std::int32_t dy = std::abs(people::goals::fine_y(to) - people::goals::fine_y(p.pos));
    const Goal& first = goal().sub.front();
    if (first.kind() == gk::STAND) {
      if (dx > KEEP_CLOSE || dy > KEEP_CLOSE) plan_sub(to);
      return;
    }
    if (dx < CLOSE && dy < CLOSE) {
      // With a member still on the road the current walk continues, so the squad does not stop
      // there. `first` refers into the sub list and must not be read after the clear below.
      if (!squad_settled()) return;
      auto stand = Goal::make(gk::STAND);
      stand.set_u16(0x08, CLOSE_STAND);
      goal().sub.clear();
      goal().sub.push_back(std::move(stand));
      return cc_start();
    }
    if (first.kind() != gk::WALK || points_away(first, p.pos, to)) plan_sub(to);
  }

  bool phase1(ObjId target);
  void new_goal(ObjId target, const Pos& t, std::uint16_t word);
  void tick();
};

std::int32_t map_w(const world::World& w) { return world::tiles_across(w.city_width()); }
std::int32_t map_h(const world::World& w) { return world::tiles_across(w.city_height()); }

// One search step, run when the goal has no sub-goals. It picks a spot from the loiterers' answer
// or else from the target's position and sends the squad there. False means the goal was finished
// and the tick must stop; true also covers the cases where no spot could be chosen.
bool Follow::phase1(ObjId target) {
  const Pos at = p.pos;
  const auto* te = w.obj(target).data.entity();
  bool club_mode = false;
  std::optional<Pos> spot;
  if (watch_spot::club_at(w, at.x, at.y)) {
    const std::uint8_t r = club_tail::club_tail_test(w, p.id, at, target);
    if (r == 0) {
      if (!p.head) return true;
      Pos c = at;
      // No help here, so try another club. The order's grid keeps the clubs already picked, and
      // `far_spot` passes over them until it has to start afresh.
      watch_spot::far_spot(map_w(w), map_h(w), w, p.head->grid_28, c);
      spot = c;
    } else if (r == 1) {
      club_mode = true;
    } else if (r == 2) {
      if (!te) return true;
      // The target was given away: its real position becomes the place and state 2 takes over. On
      // foot only the old sub-goals are dropped here, and state 2 plans the walk.
      set_state(2);
      set_place(te->pos);
      if (car) {
        walk_to(te->pos);
      } else {
        sub_clear();
        cc_start();
      }
      return true;
    } else {
      finish();
      return false;
    }
  }
  if (!spot) {
    if (!te) return true;
    const Pos t = te->pos;
    const std::int32_t d = distance(at, t);
    if (club_tail::in_headquarters(w, t) || d >= NEAR_SEARCH || record_type(w, target) == 0x1E) {
      std::int32_t step = 0;
      // A more intelligent leader guesses closer to the target: d = 1920 and intelligence 128 give
      // 20 * 128 / 256 = 10 tiles. Outside the gang classes the step stays 0, so the guess starts
      // from the squad's own tile. `far_spot` then turns the guess into a club.
      if (gang_class(w.obj(p.id).cls))
        if (const auto* hb = w.obj(p.id).data.part<formats::save::objects::person::HoodBase>())
          step = d / 96 * hb->intelligence / 256;
      Pos c = move_towards(w, run, at, t, step);
      if (!p.head) return true;
      watch_spot::far_spot(map_w(w), map_h(w), w, p.head->grid_28, c);
      spot = c;
    } else if (building(t)) {
      spot = t;
    } else {
      auto street = world::Pos::from_saved(t);
      map::path::spiral_to_street(*run.tables.map, w.rng, street);
      spot = street.to_saved();
    }
  }
  const bool on_club = watch_spot::club_at(w, spot->x, spot->y);
  bool keep = car;
  if (club_mode) {
    // After a hint, a spot that is no club skips the stand and goes straight to state 2. On foot,
    // a club spot, or one chosen without a hint, gets a stand of 80 put in front before the path
    // is planned.
    keep = car || !on_club;
    if (!on_club && te) {
      set_place(te->pos);
      set_state(2);
    }
  }
  if (car) {
    walk_to(*spot);
    return true;
  }
  if (!keep && following()) {
    auto stand = Goal::make(gk::STAND);
    stand.set_u16(0x08, SEARCH_STAND);
    goal().sub.push_front(std::move(stand));
  }
  plan_raw(*spot, 1);
  cc_start();
  return true;
}

// A gang target the squad searches for before heading straight at it.
bool searched_for(const world::World& w, ObjId target) {
  const std::uint8_t rt = record_type(w, target);
  if (rt < 0x1A || rt > 0x1F || rt == 0x1E) return false;
  std::uint8_t slot = 0;
  if (gang_class(w.obj(target).cls))
    if (const auto* hb = w.obj(target).data.part<formats::save::objects::person::HoodBase>())
      slot = static_cast<std::uint8_t>(hb->flags & 0x1F);
  // Type 0x1D is searched for even when its slot is NO_GANG. Type 0x1C is exempt while bit 0 of
  // its squad flags is set.
  if (rt == 0x1D) return true;
  if (rt == 0x1C) return slot != os::NO_GANG && (flags_150(w, target) & 1) == 0;
  return slot != os::NO_GANG;
}

void Follow::new_goal(ObjId target, const Pos& t, std::uint16_t word) {
  // An x of -1 stands for no known place.
  const bool unset = place().x == -1;
  const std::uint8_t mode = (word >> 3) & 7;
  // Modes 1 to 3 need a known place. On foot they only enter state 2 here, while by car they go on
  // to the checks below. Mode 4 may begin without a place and then searches, except for officers,
  // whose tail ends instead.
  if (mode >= 1 && mode <= 3) {
    if (unset) return finish();
    set_state(2);
    if (!car) return;
  } else if (mode != 4) {
    return finish();
  }
  if (officer_leader(p.kind) && unset) return finish();
  if (!officer_leader(p.kind) && (unset || searched_for(w, target))) return set_state(1);
  set_state(2);
  set_place(t);
  head_for(t);
}

void Follow::tick() {
  std::uint8_t g = 0;
  if (officer_leader(p.kind)) g = os::NO_GANG;
  else if (gang_leader(p.kind)) g = os::gang_slot(p);
  else return;

  // The target, replaced by its live successor when it is gone.
  if (const std::uint32_t ref = goal().u32(TARGET); ref == 0 || !live_person(w, ref - 1)) {
    const auto r = ref == 0 ? std::nullopt : refresh_target(w, ref - 1);
    goal().set_u32(TARGET, r ? *r + 1 : 0);
  }
  const std::uint32_t ref = goal().u32(TARGET);
  if (ref == 0 || !w.obj(ref - 1).data.entity()) return finish();
  const ObjId target = ref - 1;

  // The interval shrinks as the game speed rises: speed 1 tests at counters 16, 48 and 80, speed 4
  // every 8 ticks. The lower limit of 1 keeps the modulus from becoming 0 above speed 32.
  const std::uint32_t every = std::max<std::uint32_t>(1, 32 / (w.speed == 0 ? 1u : w.speed));
  if ((p.tick_counter + 16u) % every == 0) {
    const std::uint16_t word = goal().u16(WORD);
    if ((word & IN_SIGHT) != 0) {
      if (!people::hood_goals::tail_sees(p, w, run, target)) {
        // The bit changes before the message goes out, so whoever handles the message finds it up
        // to date. Because the bit is stored, each message marks a change of sight and is not
        // repeated at every test.
        if (following()) goal().set_u16(WORD, static_cast<std::uint16_t>(goal().u16(WORD) & ~IN_SIGHT));
        people::messages::on_message(p, w, run, p.id, MSG_LOST);
      }
    } else if (people::hood_goals::tail_finds(p, w, run, target)) {
      if (following()) goal().set_u16(WORD, static_cast<std::uint16_t>(goal().u16(WORD) | IN_SIGHT));
      people::messages::on_message(p, w, run, p.id, MSG_FOUND);
    }
    // The message may have put another goal in front, and everything below reads the follow goal's
    // fields.
    if (!following()) return;
  }

  bool seen = false;
  if (g <= 7)
    if (const auto* c = world::person_part(w.obj(target).data)) seen = c->seen_by_gang[g] != 0;
  const Pos t = w.obj(target).data.entity()->pos, at = p.pos;
  const std::uint32_t s = state();

  // Close means that the head order's value, read as signed, is at least 1, or that both stand on
  // the same building tile.
  const bool close = (p.head && static_cast<std::int32_t>(p.head->value) >= 1) || (os::same_tile(t, at) && building(at));
  if (close) {
    if (s != 4) {
      set_state(4);
      if (car && vehicles::leave_car::leave_car(p, w, run)) return;
      sub_clear();
      cc_start();
    }
  } else if (!car) {
    // No longer close, but the target is in a building: the squad heads there at once, seen or
    // not. For a target in the open that is also unseen, the switch below moves state 4 back to 2.
    if (s == 4 && building(t)) {
      set_state(2);
      sub_clear();
      set_place(t);
      plan_raw(t, 0);
      cc_start();
      if (following()) people::hood_goals::tail_follow(p, w, run);
      return;
    }
    if (seen && s != 2) {
      set_state(2);
      set_place(t);
      sub_clear();
      cc_start();
    }
  } else if ((s == 4 && (seen || building(t))) || (s != 4 && s != 2 && seen)) {
    // By car the drive starts in this same call, and the return keeps the switch from planning a
    // second route on top of it.
    set_state(2);
    set_place(t);
    walk_to(t);
    if (following()) people::hood_goals::tail_follow(p, w, run);
    return;
  }

  if (!following()) return;
  const std::uint16_t word = goal().u16(WORD);
  switch (state()) {
    case 0: {
      new_goal(target, t, word);
      const std::uint8_t mode = (word >> 3) & 7;
      if (!car && mode >= 1 && mode <= 3) return;
      break;
    }
    case 1:
      if (!has_sub() && !phase1(target)) return;
      break;
    case 2:
      if (seen) {
        if (has_sub()) {
          if (distance(at, t) < distance(at, place())) head_for(place());
          set_place(t);
        } else {
          head_for(place());
        }
      } else if (!has_sub()) {
        // Out of sight and the walk is used up. At the last known place the squad makes one guess,
        // up to 20 tiles toward where the target really is, and state 3 waits for that walk to
        // end. Short of the place, it plans the way there again.
        if (os::same_tile(at, place())) {
          set_state(3);
          const Pos c = move_towards(w, run, at, t, STEP_UNSEEN);
          if (car) {
            walk_to(c);
          } else {
            plan_raw(c, 1);
            cc_start();
          }
        } else {
          head_for(place());
        }
      }
      break;
    case 3:
      if (has_sub()) break;
      // The guess did not help. Only a gang in mode 4 returns to searching; for the rest the tail
      // ends here.
      if (g == os::NO_GANG || ((word >> 3) & 7) != 4) return finish();
      set_state(1);
      if (!car) {
        sub_clear();
        cc_start();
      }
      break;
    case 4: {
      if (!close) {
        set_state(2);
        sub_clear();
        cc_start();
        break;
      }
      set_place(t);
      const bool inside = os::same_tile(t, at) && building(at);
      bool strike = false;
      // Actions 3 and 4 try a strike, and its result decides below whether the goal is over. An
      // action other than 1, 3 or 4 ends the goal at once.
      switch (word & 7) {
        case 1: close_follow(t); break;
        case 3: strike = fight::strong_c4(p, w, run, c4_at(w, target, t)); break;
        case 4: strike = fight::strong_d8(p, w, run, t); break;
        default: return pop_start();
      }
      if (inside || strike) return pop_start();
      // A STAND set by `close_follow` survives this call, since `close_walk` replaces only a walk
      // that points away.
      if (!car) close_walk(t);
      else if (!has_sub()) plan_sub(t);
      break;
    }
    default: pop_start(); break;
  }
  if (following()) people::hood_goals::tail_follow(p, w, run);
}

}  // namespace

std::int32_t distance(const SavedPos& a, const SavedPos& b) {
  // The differences are widened before squaring, because 60000 * 60000 = 3.6 billion no longer
  // fits a signed 32-bit value. Differences of 300 and 400 give 500.
  const std::int64_t dx = people::goals::fine_x(a) - people::goals::fine_x(b);
  const std::int64_t dy = people::goals::fine_y(a) - people::goals::fine_y(b);
  return core::arith::isqrt_i32(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

SavedPos move_towards(world::World& w, const people::PeopleRun& run, const SavedPos& from, const SavedPos& to,
                      std::int32_t step) {
  const auto sin = run.tables.sin;
  auto s = [&](std::int32_t i) -> std::int64_t {
    return i >= 0 && static_cast<std::size_t>(i) < sin.size() ? sin[static_cast<std::size_t>(i)] : 0;
  };
  // Angles run in 256 steps a turn, with 0 toward smaller y and 64 toward larger x. For 0 to 255
  // only table entries 0 to 128 are read, and the sign is applied by hand after the shift, so
  // opposite directions round alike.
  const std::int32_t dir = people::goals::angle_to(sin, from, to);
  // Never overshoots the target: 20 steps allow 1920 units, but a target 500 away limits the
  // length to 500.
  const std::int64_t len = std::min<std::int64_t>(std::int64_t{step} * 96, distance(from, to));
  const std::int64_t dx = dir <= 128 ? len * s(dir) >> 16 : -(len * s(dir - 128) >> 16);
  const std::int64_t dy = dir > 64 && dir < 192 ? len * s(dir - 64) >> 16 : -(len * s((dir + 64) % 256) >> 16);
  const SavedPos base{from.x, from.y, 0, 0};
  auto out = world::Pos::from_saved(
      people::goals::pos_add(base, static_cast<std::int32_t>(dx), static_cast<std::int32_t>(dy)));
  map::path::spiral_to_street(*run.tables.map, w.rng, out);
  return out.to_saved();
}

SavedPos c4_at(const world::World& w, ObjId target, const SavedPos& fallback) {
  const std::uint8_t rt = record_type(w, target);
  std::optional<ObjId> l;
  if (rt == 0x11 || rt == 0x13) l = law::force_links::live_squad_of(w, target);
  else if (rt == 0x1D) l = world::person_links::live_squad_leader_of(w, target);
  // The tile offsets are dropped in both cases, so the result names a tile and not an exact point.
  SavedPos out{fallback.x, fallback.y, 0, 0};
  if (l)
    if (const auto* e = w.obj(*l).data.entity()) out = SavedPos{e->pos.x, e->pos.y, 0, 0};
  return out;
}

std::uint8_t flags_150(const world::World& w, ObjId id) {
  if (id >= w.objects.size()) return 0;
  const auto c = w.obj(id).cls;
  if (c != Class::Gangster && c != Class::Lieutenant) return 0;
  const auto* r = w.obj(id).data.part<formats::save::objects::person::Type1C>();
  return r ? r->squad_flags : 0;
}

void gangster_tail_tick(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (p.goals.empty() || p.goals.front().kind() != gk::COMPOUND) return;
  bool car = false;
  // An officer counts as driving when he has a linked vehicle, a gang leader when `gangster_drive`
  // finds him a car. `Follow` relies on this choice for the whole tick.
  if (officer_leader(p.kind)) car = !w.obj(p.id).child_list(world::link_names::VEHICLE).empty();
  else car = vehicles::gangster_drive::car(w, p.id).has_value();
  Follow f{p, w, run, car};
  if (!p.head || !follow_order(p.head->order_type)) return f.pop_start();
  f.tick();
}

void gangster_tail_tick_other(world::Person& p, world::World&, people::PeopleRun& run) {
  if (p.head && follow_order(p.head->order_type)) {
    if (run.stubs) run.stubs->hit(NOTE_NEW_GOAL);
    return;
  }
  // Unlike `pop_start`, this drops the goal without starting the next one.
  if (p.goals.empty()) return;
  people::goal_pool::free_one(run.goal_watch, p.id, p.goals.front());
  p.goals.pop_front();
}

std::optional<ObjId> refresh_target(const world::World& w, ObjId target) {
  // A dead target has no successor. One that is merely not live is looked up by its game id, and
  // the object found must pass the same test as the original.
  if (target >= w.objects.size() || w.is_dead(target)) return std::nullopt;
  if (live_person(w, target)) return target;
  const auto g = w.obj(target).game_id;
  if (!g) return std::nullopt;
  const auto other = w.lookup_live(*g);
  if (!other || !live_person(w, *other)) return std::nullopt;
  return other;
}

}  // namespace sim::orders::tail
