/*
 * Runs the people of the street, one call per person and tick. civilian_behave hands the person to
 * the step for the goal at the front of the list; when a civilian's list is empty, state_machine
 * reads the mode in the order flags and fills it again, mostly through new_walk, which picks a
 * building and plans the way to it. Goals, route head and flags64 carry the state from tick to
 * tick. The draws come from the world's generator, so adding, dropping or reordering one changes
 * what follows.
 */
#include "sim/people/civilian.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "base/fatal.hpp"
#include "sim/map/behaviour/rules.hpp"
#include "sim/map/behaviour/street_map.hpp"
#include "sim/map/behaviour/walk.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/path/path.hpp"
#include "sim/core/rng.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/people/hood_goals/civilian_goals.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/onlookers.hpp"
#include "sim/people/services.hpp"
#include "sim/people/walk_rules.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/person/init.hpp"
#include "sim/people/hood_goals/vehicle_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/order_flags.hpp"

namespace sim::people {

namespace {

using world::goals::Goal;
using world::goals::GoalList;
namespace kind = world::goals::kind;

constexpr std::uint8_t CIVILIAN = 16;
// pick_destination draws one entry per search, and a building is taken at once only if its land
// value is above it. Entry 0 (10) lets nearly any valued place through, entries 2 and 3 (140) only
// dear ones.
constexpr std::uint32_t THRESHOLD[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};
// Walk goal bytes.
constexpr std::size_t WALK_ACTION = 16, LOOK_AROUND = 17;
// Stand goal bytes.
constexpr std::size_t TIMER = 8, TIMER_MODE = 10;

std::uint8_t mode_of(const formats::save::objects::person::RouteHead& h) {
  return static_cast<std::uint8_t>(order_flags(h) >> MODE_SHIFT & MODE_MASK);
}
void set_mode(formats::save::objects::person::RouteHead& h, std::uint8_t mode) {
  const std::uint16_t f = order_flags(h);
  // Only the mode bits change; the other order flags are kept.
  set_order_flags(h, static_cast<std::uint16_t>((f & ~(MODE_MASK << MODE_SHIFT)) | (mode & MODE_MASK) << MODE_SHIFT));
}

// Each byte above 0 goes down by one, the eight at once: a byte's low bit
// of `nonzero` is 1 where the byte is not 0, so no byte borrows.
void count_down(std::array<std::uint8_t, 8>& bytes) {
  // In each byte the low seven bits plus 0x7F reach the top bit unless they are 0, and OR-ing v in
  // covers 0x80 itself. The sum is at most 0xFE, so nothing carries into the next byte: 0x01 gives
  // 0x80, 0x00 gives 0x7F.
  constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full, HIGH = 0x8080808080808080ull;
  std::uint64_t v = 0;
  std::memcpy(&v, bytes.data(), 8);
  const std::uint64_t nonzero = ((((v & LOW7) + LOW7) | v) & HIGH) >> 7;
  v -= nonzero;
  std::memcpy(bytes.data(), &v, 8);
}

// A speed of 0 counts as 1, so that frames and timers still move when a person is ticked.
std::uint8_t speed_of(const world::World& w) { return w.speed == 0 ? 1 : w.speed; }

// The person's frame and direction counts; without a table 1 and 8.
std::uint8_t frames_of(const PeopleRun& run, const world::Person& p) {
  return run.tables.anims ? run.tables.anims->frames(p.anim, p.heading) : 1;
}
// The marks of the person's animation in its direction, which give both
// the frame count and the step length; null beyond the table.
const std::vector<std::int8_t>* marks_of(const PeopleRun& run, const world::Person& p) {
  if (!run.tables.anims) return nullptr;
  const auto& a = run.tables.anims->anims;
  if (p.anim >= a.size() || p.heading >= a[p.anim].size()) return nullptr;
  return &a[p.anim][p.heading];
}
// The frame count of such marks, as the table gives it: 1 to 255.
std::uint8_t count_of(const std::vector<std::int8_t>& marks) {
  // Never 0, as advance_frame uses the count as a divisor.
  const std::size_t n = marks.size();
  return static_cast<std::uint8_t>(n == 0 ? 1 : n > 255 ? 255 : n);
}
std::uint8_t dirs_of(const PeopleRun& run, const world::Person& p) {
  return run.tables.anims ? run.tables.anims->dirs(p.anim) : 8;
}
void set_anim(world::Person& p, const PeopleRun& run) {
  // Actions above 50 borrow the animation of action 0; p.action itself keeps its value.
  p.anim = static_cast<std::uint8_t>(anim_index(run.tables.anim_index, p.look, p.action > 50 ? 0 : p.action));
}
void advance_frame(world::Person& p, std::uint8_t s, std::uint8_t j) {
  p.frame = static_cast<std::uint8_t>((p.frame + s) % j);
}

// Needs a goal at the front. In timer mode 0 the time runs down by the speed and the stand ends at
// 0; in mode 1 it is not counted here and the stand ends when the timer reads exactly 1.
void stand_step(world::Person& p, GoalList& goals, PeopleRun& run, WorldCtx& ctx, std::uint8_t s) {
  Goal& g = goals.front();
  const std::int16_t t = g.i16(TIMER);
  const std::uint8_t m = g.u8(TIMER_MODE);
  // Popping the goal makes g invalid. The flag keeps the next goal, which may be a stand too, from
  // losing time in the same step.
  bool replaced = false;
  if (p.frame == 0) {
    const bool over = (m == 0 && t <= 0) || (m == 1 && t == 1);
    if (over) {
      // With look 8 the person first plays action 10 for a cycle. The next time frame 0 comes
      // round the action is 10, so the other branch ends the stand.
      if (p.look == 8 && p.action != 19 && p.action != 20 && p.action != 10) {
        p.action = 10;
        set_anim(p, run);
        p.frame = 0;
      } else {
        goals.pop_front();
        replaced = true;
        p.frame = 0;
        p.look = (p.flags64 & (1u << 18)) != 0 ? 7 : 0;
        goals::start_goal_for_order(p, goals, ctx);
        set_anim(p, run);
      }
    } else {
      // Called for actions 19 and 20 too, though the answer is then dropped: it is given the
      // generator, so leaving it out could shift later draws.
      auto [action, set] =
          map::behaviour::stop_idle_action(p.action, p.look, p.variant, p.game_id, (p.flags64 & 1) != 0, ctx.rng());
      if (p.action != 19 && p.action != 20) {
        p.action = action;
        p.look = set;
        set_anim(p, run);
      }
    }
  }
  if (!replaced && m == 0 && !goals.empty()) {
    Goal& head = goals.front();
    head.set_i16(TIMER, static_cast<std::int16_t>(std::max(0, head.i16(TIMER) - s)));
  }
  const std::uint8_t jj = frames_of(run, p);
  if (p.action != 19 && p.action != 20) {
    // A standing person's frame goes back to 0 once it reaches the count, so
    // that every cycle ends on frame 0, where the stand is looked at, at any
    // speed (taken modulo, a speed of 10 over four frames never came back).
    const std::uint32_t f = std::uint32_t{p.frame} + s;
    p.frame = static_cast<std::uint8_t>(f >= jj ? 0 : f);
  } else if (!goals.empty() && goals.front().kind() == sim::world::goals::kind::STAND && goals.front().i16(TIMER) <= jj) {
    // Actions 19 and 20 hold their frame until the timer is down to one cycle or less, then play
    // through once and give way to action 2.
    const std::uint32_t f = p.frame + s;
    if (static_cast<std::uint8_t>(f) >= jj || f >= jj) {
      p.action = 2;
      set_anim(p, run);
      p.frame = 0;
    } else {
      p.frame = static_cast<std::uint8_t>(f);
    }
  }
}

void walk_step(world::Person& p, GoalList& goals, world::World& w, PeopleRun& run, WorldCtx& ctx, std::uint8_t s) {
  const world::map::Map& map = *run.tables.map;
  Goal& g = goals.front();
  // Bit 0 marks a walk whose action and facing are not yet set. It is cleared only after a move,
  // so a person who is made to wait sets them again on the next tick.
  if ((p.flags64 & 1) != 0) {
    goals::set_action(p, g.u8(WALK_ACTION), ctx);
    goals::face_goal(p, g, ctx);
    // The new animation may have fewer frames than the old one.
    p.frame = static_cast<std::uint8_t>(p.frame % frames_of(run, p));
  }
  const auto target = world::Pos::from_saved(g.pos(goals::list::TARGET));
  const auto here = world::Pos::from_saved(p.pos);
  // On the target the tick is spent on starting the next goal; g is invalid after the pop, so the
  // step ends here.
  if (here == target) {
    goals.pop_front();
    goals::start_goal_for_order(p, goals, ctx);
    return;
  }
  if (g.u8(LOOK_AROUND) != 0 && p.tick_counter % 64 == 52 && run.stubs) run.stubs->hit("walker look-around 0x5DCDF0");
  // One table lookup gives the frame count and the step length; the count
  // holds at the end while the animation and direction are the same.
  const std::vector<std::int8_t>* marks = marks_of(run, p);
  const std::uint8_t j = marks ? count_of(*marks) : 1;
  // Action 2 plays on the spot without moving the person.
  if (p.action == 2) {
    advance_frame(p, s, j);
    return;
  }
  // Remembered because the calls below may change them, and then j no longer fits.
  const std::uint8_t anim = p.anim, heading = p.heading;
  const std::int8_t length = marks && p.frame < marks->size() ? (*marks)[p.frame] : 0;
  const std::int32_t dist = map::behaviour::walk_step(length, s, ctx.rng());
  const auto next = map::behaviour::walk_move(here, target, g.i8(goals::list::STEP_X), g.i8(goals::list::STEP_Y),
                                         static_cast<std::uint32_t>(std::max(0, dist)));
  bool act = false;
  if (next.x != here.x || next.y != here.y) {
    w.walk_onto_tile(p.id);
    p.street_kind = street_kind_at(map, next.x, next.y);
    // On these street kinds the walk action is forced to 1, and bit 1 of the flags remembers that
    // it was. The first tile of another kind sets the action back to 0. The goal is started again
    // only on such a change, not on each tile.
    if (p.street_kind == 37 || p.street_kind == 38 || p.street_kind == OFF_MAP) {
      if (g.u8(WALK_ACTION) != 1) {
        g.set_u8(WALK_ACTION, 1);
        p.flags64 |= 2;
        goals::start_goal_for_order(p, goals, ctx);
      }
    } else {
      if ((p.flags64 & 2) != 0) {
        goals.front().set_u8(WALK_ACTION, 0);
        p.flags64 &= ~2u;
        goals::start_goal_for_order(p, goals, ctx);
      }
      // Bits 8 to 10 count tiles to pass before looking for a body again. Joining one sets them to
      // 7, so seven tile changes bring the count to 0 and the eighth looks again.
      const std::uint32_t count = p.flags64 >> 8 & 7;
      if (count != 0) {
        p.flags64 = (p.flags64 & ~0x700u) | (count - 1) << 8;
      } else if (p.kind == CIVILIAN) {
        if (auto body = find_marked_body(w, run, next)) {
          join_body_marker(p, w, run, *body);
          p.flags64 |= 0x700u;
        }
      }
    }
  } else if (!goals.empty()) {
    // The rules read only the high byte, the same in both bit orders.
    const std::uint16_t flags = p.head ? static_cast<std::uint16_t>(world::order_flags::stored(*p.head) & 0xFF00) : 0;
    const std::uint8_t order_type = p.head ? p.head->order_type : 0;
    const auto r =
        walk_rules::quarter_rules(p, goals, map, order_type, flags, next.to_saved(), ctx, p.head.has_value());
    // Leaves before the position is written, so the person stays where he is and his frame holds.
    if (r == walk_rules::WAITS) return;
    act = r >= walk_rules::STAYS_ON_PAVEMENT;
  }
  p.pos = next.to_saved();
  p.flags64 &= ~1u;
  advance_frame(p, s, p.anim == anim && p.heading == heading ? j : frames_of(run, p));
  // Comes after the position is stored, so that it works from where the person now stands.
  if (act) walk_rules::maybe_act(p, goals, p.head.has_value(), map, ctx);
}

// Called with an empty goal list and a route head present. In the usual round new_walk leaves
// WALKING; when that walk is used up the way to the destination is planned again and the mode
// becomes ARRIVED; then comes a stand and IDLE, which has no case here and so leads to new_walk.
void state_machine(world::Person& p, world::World& w, PeopleRun& run) {
  WorldCtx ctx = run.ctx(w);
  ctx.set_speed(speed_of(w));
  ctx.set_own_order(2);
  auto& head = *p.head;
  if (head.order_type != 0) {
    new_walk(p, w, run, ctx);
    return;
  }
  const world::map::Map& map = *run.tables.map;
  switch (mode_of(head)) {
    case RELOCATE: {
      const bool wide = (order_flags(head) & 0x08) != 0;
      const auto spot = person::place_random(person::MapPlaces(map), true, wide ? 32 : 0, w.rng);
      // Set before the place is tested, so that a failed search leads to a walk next time and not
      // to another search.
      set_mode(head, IDLE);
      if (spot && world::life_state(p) != world::life::RETIRED) {
        p.pos = formats::save::objects::Pos{static_cast<std::int16_t>(spot->first),
                                            static_cast<std::int16_t>(spot->second), 48, 48};
        p.street_kind = street_kind_at(map, spot->first, spot->second);
        // place_on_map gets only the id, so the changed person must be in the world first.
        run.store(w, p);
        w.place_on_map(p.id);
      }
      return;
    }
    case ARRIVED: {
      const std::uint32_t r = w.rng.next();
      auto stand = Goal::make(sim::world::goals::kind::STAND);
      // The stand lasts 16 to 47.
      stand.set_i16(TIMER, static_cast<std::int16_t>(r % 32 + 16));
      p.goals.push_front(std::move(stand));
      set_mode(head, IDLE);
      goals::start_goal(p, p.goals, true, ctx);
      return;
    }
    case WALKING: {
      const std::uint32_t r = w.rng.next();
      // One time in eight the person does not go on to the building and stands at the next run
      // instead.
      if (r % 8 == 0) {
        set_mode(head, ARRIVED);
        return;
      }
      map::behaviour::MapStreets streets(map);
      if (!map::behaviour::building_enterable(w.rng, streets, world::destination(head).x, world::destination(head).y)) {
        new_walk(p, w, run, ctx);
        return;
      }
      const std::uint16_t f = order_flags(head);
      // Bit 7 is the far mark that new_walk may have set; bit 2 becomes the second path value.
      plan_path(map, w.rng, p, world::Pos::from_saved(p.pos), world::Pos::from_saved(world::destination(head)),
                (f >> 7) & 1, (f >> 2) & 1, w.faults.gm2);
      // Set now although the walk is only beginning: the mode is next read when the goals have run
      // out.
      set_mode(*p.head, ARRIVED);
      goals::start_goal(p, p.goals, true, ctx);
      return;
    }
    default: new_walk(p, w, run, ctx); return;
  }
}

}  // namespace

std::int8_t step_length(const PeopleRun& run, const world::Person& p) {
  if (!run.tables.anims) return 0;
  const auto& a = run.tables.anims->anims;
  if (p.anim >= a.size() || p.heading >= a[p.anim].size() || p.frame >= a[p.anim][p.heading].size()) return 0;
  return a[p.anim][p.heading][p.frame];
}

// Places off the map count as ON_LOT too, so a caller that needs OFF_MAP must test for it first,
// as civilian_set_pos does.
std::uint8_t street_kind_at(const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto* t = map.tile(x, y);
  if (t == nullptr || t->kind != 0) return ON_LOT;
  return t->street_kind;
}

void clamp_facing(world::Person& p, const PeopleRun& run) {
  const std::uint8_t n = dirs_of(run, p);
  // Either value out of range resets both, so that the pair stays four apart.
  if (p.heading >= n) {
    p.heading = 0;
    p.back_heading = 4;
  }
  if (p.back_heading >= n) {
    p.heading = 0;
    p.back_heading = 4;
  }
}

void civilian_tick(world::Person& p, world::World& w, PeopleRun& run) {
  clamp_facing(p, run);
  civilian_tick_clamped(p, w, run);
}

// For callers that have already put the headings in range; civilian_tick does it for the others.
void civilian_tick_clamped(world::Person& p, world::World& w, PeopleRun& run) {
  if (world::life_state(p) == world::life::DEAD) return;
  if (run.opt(Opt::EXTRA) != 0 && p.tick_counter % 16 == 12 && run.stubs) run.stubs->hit("Civilian_tick_periodic 0x5D8160");
  civilian_behave(p, w, run);
}

void civilian_behave(world::Person& p, world::World& w, PeopleRun& run) {
  // Comes before any return, so the marks fade also on ticks spent on choosing a new goal.
  count_down(p.seen_by_gang);
  // state_machine reads the head without a test, so a civilian gets one first.
  if (!p.head && p.kind == CIVILIAN) p.head = fresh_route_head(new_order(run));
  if (p.goals.empty() && p.kind == CIVILIAN) {
    if (p.head) state_machine(p, w, run);
    return;
  }
  ++p.tick_counter;
  // Roles and messages are handled on one tick in 16. They can take away the head or the goals, so
  // both are tested again before the front goal is read.
  if (p.tick_counter % 16 != 0) {
    if (p.goals.empty()) return;
  } else {
    leave_squad_role(p, w, run);
    deliver_messages(p, w, run);
    if (!p.head || p.goals.empty()) return;
  }
  const std::uint8_t s = speed_of(w);
  WorldCtx ctx = run.ctx(w);
  ctx.set_speed(s);
  ctx.set_own_order(p.head ? 1 : 0);
  switch (p.goals.front().kind()) {
    case sim::world::goals::kind::STAND: stand_step(p, p.goals, run, ctx, s); return;
    case kind::WALK: walk_step(p, p.goals, w, run, ctx, s); return;
    case 4: hood_goals::civilian_die_tick(p, w, run); return;
    case 9: hood_goals::fire_tick(p, w, run); return;
    case kind::CAR:
      hood_goals::civilian_vehicle_tick(p, w, run);
      return;
    case kind::MOVE_TO:
      if (s > 10) {
        // A fast step is cut into parts of at most 10 that add up to the speed: 25 makes n = 3 and
        // parts of 9, 8 and 8. If the goal ends or changes on the way, the rest is dropped.
        const std::uint8_t n = static_cast<std::uint8_t>((s + 9) / 10);
        for (std::uint8_t i = 0; i < n; ++i) {
          ctx.set_speed(static_cast<std::uint8_t>(s / n + (i < s % n ? 1 : 0)));
          goals::civilian_goal_tick(p, p.goals, ctx);
          if (p.goals.empty() || p.goals.front().kind() != kind::MOVE_TO) break;
        }
        return;
      }
      [[fallthrough]];
    default: goals::civilian_goal_tick(p, p.goals, ctx); return;
  }
}

void new_walk(world::Person& p, world::World& w, PeopleRun& run, WorldCtx& ctx) {
  const std::uint16_t n = new_order(run);
  auto fresh = fresh_route_head(n);
  // The old goals go before the search, so whichever way it ends the list holds only what is put
  // in below.
  p.goals.clear();
  const world::map::Map& map = *run.tables.map;
  const auto from = world::Pos::from_saved(p.pos);
  // On a map without one the search could only run out: it is not made.
  if (!run.destinations) run.destinations = any_destination(map);
  auto dest = *run.destinations ? pick_destination(map, w.rng, from, NEW_WALK_ATTEMPTS) : std::nullopt;
  // Drawn whether or not a destination was found, and used for the waiting time or for the far
  // mark.
  const std::uint32_t g = w.rng.next();
  if (!dest) {
    if (run.stubs) run.stubs->hit(NOTE_NO_DESTINATION);
    // Nowhere to go: stand a while before the next search, which would
    // otherwise run its attempts again at every tick.
    auto stand = Goal::make(sim::world::goals::kind::STAND);
    // The wait lies between NO_DESTINATION_WAIT and one less than twice that.
    stand.set_i16(TIMER, static_cast<std::int16_t>(g % NO_DESTINATION_WAIT + NO_DESTINATION_WAIT));
    p.goals.push_front(std::move(stand));
    goals::start_goal(p, p.goals, true, ctx);
    return;
  }
  // pick_destination answers with the centre of the building's tile; this moves it to the street
  // spot before a door, where the path has to end.
  map::path::door_step(map, w.rng, *dest, 1);
  const bool far = g % 64 == 0;
  if (p.head) {
    set_order_flags(fresh, static_cast<std::uint16_t>(WALKING << MODE_SHIFT | (far ? 0x80 : 0)));
    world::destination(fresh) = dest->to_saved();
    p.head = std::move(fresh);
  }
  plan_path(map, w.rng, p, from, *dest, far ? 1 : 0, 0, w.faults.gm2);
  // Joins steps of the planned path, and must run before start_goal sets the person going on the
  // first of them.
  const std::uint32_t merges = goals::list::smooth(p.goals, from);
  if (run.stubs)
    for (std::uint32_t i = 0; i < merges; ++i) run.stubs->hit(NOTE_MERGE);
  goals::start_goal(p, p.goals, true, ctx);
}

namespace {

// Whether the tile is a building a walk may lead to: its anchor's kind (for
// a part) of 2 to 11, nothing closing it.
bool walk_building(const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const world::map::Tile* t = map.tile(x, y);
  if (t == nullptr) return false;
  // A part of a building is judged by its anchor tile; if the anchor lies off the map, by its own.
  if (t->anchor && map.on_map(t->anchor->first, t->anchor->second)) t = map.tile(t->anchor->first, t->anchor->second);
  return t->kind >= 2 && t->kind <= 11 && (t->bits38 & 0x2607) == 0;
}

}  // namespace

bool any_destination(const world::map::Map& map) {
  // Takes no generator, so asking does not disturb the draws. The scan stops at the first match,
  // and new_walk keeps the answer in run.destinations.
  for (std::int32_t y = 0; y < world::tiles_across(map.height); ++y)
    for (std::int32_t x = 0; x < world::tiles_across(map.width); ++x)
      if (walk_building(map, x, y) && map::path::door_step_draws(map, world::Pos::centre(x, y), 1) == 2) return true;
  return false;
}

std::optional<world::Pos> pick_destination(const world::map::Map& map, core::rng::GameRng& rng, const world::Pos& from,
                                               std::uint32_t attempts) {
  // Drawn before the test for no attempts, so one number is used up even then.
  const std::uint32_t pick = rng.next() % 10;
  const std::uint32_t c = THRESHOLD[pick];
  const bool river_test = pick != 1;
  if (attempts == 0) return std::nullopt;
  // At least 1, as the sizes are divisors below.
  const std::uint32_t w5 = static_cast<std::uint32_t>(std::max(1, world::tiles_across(map.width)));
  const std::uint32_t h5 = static_cast<std::uint32_t>(std::max(1, world::tiles_across(map.height)));
  std::optional<world::Pos> fallback;
  for (std::uint32_t i = 0; i < attempts; ++i) {
    // The count restarts every 256 attempts. A fallback found at attempt 40 is returned at 100,
    // one first found at 260 only at 356.
    if ((i & 0xFF) >= 100 && fallback) return fallback;
    const auto x = static_cast<std::int32_t>(rng.next() % w5);
    const auto y = static_cast<std::int32_t>(rng.next() % h5);
    if (!walk_building(map, x, y)) continue;
    // Only a copy is moved to the door, to see whether there is one; the answer stays the tile's
    // centre.
    auto door = world::Pos::centre(x, y);
    if (!map::path::door_step(map, rng, door, 1)) continue;
    if (river_test) {
      const std::int32_t a = map.side(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      const std::int32_t b = map.side(from.x, from.y);
      // A side of 0 matches either bank; only two different non-zero sides rule the building out.
      if (a != 0 && b != 0 && a != b) continue;
    }
    const std::uint32_t v = map.land_value(x, y).value_or(0);
    // The second draw is made only above the threshold. With c = 140 a value of 200 is taken on
    // 200 of 256 draws, while 100 only becomes the fallback, replacing an earlier one.
    if (c < v && (rng.next() % 256) < v) return world::Pos::centre(x, y);
    fallback = world::Pos::centre(x, y);
  }
  return fallback;
}

world::Pos random_street_pos(const world::map::Map& map, core::rng::GameRng& rng, Stubs* notes) {
  const std::uint32_t w5 = static_cast<std::uint32_t>(std::max(1, world::tiles_across(map.width)));
  const std::uint32_t h5 = static_cast<std::uint32_t>(std::max(1, world::tiles_across(map.height)));
  std::int32_t x = 0, y = 0;
  for (std::uint32_t i = 0; i < STREET_POS_ATTEMPTS; ++i) {
    x = static_cast<std::int32_t>(rng.next() % w5);
    y = static_cast<std::int32_t>(rng.next() % h5);
    if (!map::path::on_network(map, x, y)) continue;
    const auto value = map.land_value(x, y);
    if (!map.tile(x, y) || !value) {
      // Drawn and dropped, so that a tile without a value uses as many numbers as one that is
      // refused for its value.
      rng.next();
      continue;
    }
    if ((rng.next() % 256) < *value) {
      auto pos = world::Pos::centre(x, y);
      map::path::pavement_sub(map, rng, pos);
      return pos;
    }
  }
  if (notes) notes->hit(NOTE_NO_STREET_POS);
  // After the last attempt the answer is the tile tried last, which need not be a street.
  return world::Pos::centre(x, y);
}

void civilian_set_pos(world::Person& p, const world::map::Map& map, const world::Pos& pos) {
  if (world::life_state(p) == world::life::RETIRED) return;
  // Off the map only the street kind changes; the person keeps the old position.
  if (!map.on_map(pos.x, pos.y)) {
    p.street_kind = OFF_MAP;
    return;
  }
  p.street_kind = street_kind_at(map, pos.x, pos.y);
  p.pos = pos.to_saved();
}

bool plan_path_into(const world::map::Map& map, core::rng::GameRng& rng, GoalList& goals, const world::Pos& from,
               const world::Pos& to, std::uint8_t a, std::uint8_t b, bool gm2) {
  map::path::PathSteps path;
  // The planner is told how many goals are already in the list, at most 32767 so that it fits the
  // 16 bits.
  path.base = static_cast<std::uint16_t>(std::min<std::size_t>(goals.size(), 32767));
  const bool found = map::path::plan_with(path, map, rng, from, to, a, b, gm2);
  auto walks = goal_rebase::to_goals(path);
  // The steps go in front of the goals already there, so those resume after the walk. They are put
  // in even when the planner answers false, so the caller must look at the result.
  goals.insert(goals.begin(), std::make_move_iterator(walks.begin()), std::make_move_iterator(walks.end()));
  return found;
}

bool plan_path(const world::map::Map& map, core::rng::GameRng& rng, world::Person& person, const world::Pos& from,
               const world::Pos& to, std::uint8_t kind, std::uint8_t second, bool gm2) {
  return plan_path_into(map, rng, person.goals, from, to, kind, second, gm2);
}

}  // namespace sim::people
