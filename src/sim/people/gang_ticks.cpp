/*
 * Ticks the people tied to gangs, as a chain of fallbacks. The leader's tick deals with orders and
 * squad work and hands most goals to the hood's tick; that one switches on the front goal and
 * falls back to the turf tick, which ends in a vehicle tick or the civilian tick. The person
 * passed along is a working copy, so it is stored before a call that works on the world's own
 * objects and loaded again afterwards. Looks, pacing and messages are spread over different values
 * of the person's tick counter, and since they can replace goals or the order, both are read again
 * after them.
 */
#include "sim/people/gang_ticks.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/melee_phases.hpp"
#include "sim/combat/projectile.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/orders/squad/squad_enter.hpp"
#include "sim/orders/tail/tail.hpp"
#include "sim/people/actor_message_links.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/goals/steps.hpp"
#include "sim/people/hood_fix_refs.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/hood_goals/member_steps.hpp"
#include "sim/people/hood_goals/vehicle_ticks.hpp"
#include "sim/people/kept_copies.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/pace.hpp"
#include "sim/people/civilian.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/squads.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/vehicles/vehicle_anims.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people {

namespace {

using world::object::Class;
namespace rec = formats::save::objects::person;

// Rounds toward minus infinity, where plain division rounds toward zero: -1 gives -(5 / 5) = -1
// and -6 gives -(10 / 5) = -2. Positions just below zero therefore stay negative and fail the
// range test in hoodbase_tick instead of landing in cell 0.
std::int32_t floor5(std::int32_t v) { return v >= 0 ? v / 5 : -((-v + 4) / 5); }

}  // namespace

// Two or three gangs give their own number, anything else at least 4: 0 and 1 give 4, 6 gives 6.
// The result can exceed the slots present, so hoodbase_tick caps it.
std::size_t gang_slot_width(const world::World& w) {
  const std::size_t g = w.gang_count();
  return g == 2 || g == 3 ? g : 4 > g ? 4 : g;
}

// Bits run row by row without padding, highest bit of each byte first. With w = 10, the cell (3,
// 1) is bit 13: byte 1, shifted right by 7 - 5 = 2. Cells outside the grid, or past the end of its
// data, count as not held.
bool in_territory(const formats::save::objects::BitGrid& grid, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= grid.w || static_cast<std::uint32_t>(y) >= grid.h) return false;
  const std::size_t bit = static_cast<std::size_t>(y) * grid.w + static_cast<std::size_t>(x);
  if (bit / 8 >= grid.data.size()) return false;
  return (grid.data[bit / 8] >> (7 - bit % 8) & 1) != 0;
}

// Gives the counter's value before the increment; after 65535 it starts again at 0, so numbers
// repeat in a long game.
std::uint16_t new_order(PeopleRun& run) {
  const std::uint16_t n = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(n + 1);
  return n;
}

void hoodbase_tick(world::Person& p, world::World& w, PeopleRun& run) {
  if (world::life_state(p) == world::life::DEAD) return;
  if (p.tick_counter % 64 == 0) {
    auto* base = w.obj_mut(p.id).data.part<rec::HoodBase>();
    if (base != nullptr) {
      const std::size_t width = std::min<std::size_t>(gang_slot_width(w), w.gang_slots.size());
      // Working counts per slot, left empty where the slot's gang id is out of range or its object
      // is no gang. Such slots are passed over by every step below.
      std::array<std::optional<std::uint32_t>, 8> counts{};
      for (std::size_t g = 0; g < width; ++g) {
        const ObjId gid = w.gang_slots[g].gang;
        if (gid < w.objects.size())
          if (const auto* gang = w.obj(gid).data.get<Class::Gang>()) counts[g] = gang->turf_people;
      }
      // The old slot stays when no gang holds the cell, so leaving all territories moves no count.
      // Where territories overlap, the highest slot wins because the loop runs on after a match.
      const std::uint8_t old = base->turf_slot;
      std::uint8_t now = old;
      const std::int32_t tx = floor5(p.pos.x), ty = floor5(p.pos.y);
      if (tx >= 0 && ty >= 0)
        for (std::size_t g = 0; g < width; ++g)
          if (counts[g])
            if (const auto* gang = w.obj(w.gang_slots[g].gang).data.get<Class::Gang>();
                gang && in_territory(gang->grid_b, tx, ty))
              now = static_cast<std::uint8_t>(g);
      if (now != old) {
        // Only gangs with a nonzero seen_by_gang entry have their count changed. Moving from slot
        // 1 to slot 2 with entries 0 and 5 leaves the first count alone and raises the second.
        if (old < 8 && counts[old] && p.seen_by_gang[old] != 0) --*counts[old];
        if (now < 8 && counts[now] && p.seen_by_gang[now] != 0) ++*counts[now];
      }
      w.obj_mut(p.id).data.part<rec::HoodBase>()->turf_slot = now;
      for (std::size_t g = 0; g < width; ++g)
        if (counts[g]) w.obj_mut(w.gang_slots[g].gang).data.get<Class::Gang>()->turf_people = *counts[g];
    }
  }
  // A person without an order still takes part in the turf count above, but does not move or
  // animate here.
  if (!p.head) return;
  if (!p.goals.empty() && p.goals.front().kind() == world::goals::kind::CAR)
    hood_goals::hoodbase_vehicle_tick(p, w, run);
  else
    civilian_tick(p, w, run);
}

namespace {

// Offsets into a goal's data, for its accessors: the timer is written as 16 bits, the mode as 8.
constexpr std::size_t TIMER = 8, TIMER_MODE = 10;
// A hood's sighting: code 0, the enemy its sender.
constexpr std::uint8_t SIGHTING = 0;
constexpr std::uint8_t HOOD_KIND = 0x1D;
constexpr std::uint32_t LEADS_SQUAD = 1u << 19;

std::uint8_t speed_of(const world::World& w) { return w.speed == 0 ? 1 : w.speed; }
// The number of ticks between two runs of a step, shorter at higher speed: n = 20 gives 6 at speed
// 3. It is used as a modulus, so it must not fall to 0, which the lower bound of 1 ensures, as
// speed_of does for the division.
std::uint32_t period(const world::World& w, std::uint32_t n) { return std::max<std::uint32_t>(1, n / speed_of(w)); }

std::optional<std::uint8_t> head_kind(const world::Person& p) {
  if (p.goals.empty()) return std::nullopt;
  return p.goals.front().kind();
}

void prune_and_look(world::Person& p, world::World& w, PeopleRun& run) { hood_goals::prune_and_look(p, w, run); }

// A sighting: a hood hands it to its gangster, anybody else takes it.
void sighting(world::Person& p, world::World& w, PeopleRun& run, ObjId enemy) {
  if (p.kind != HOOD_KIND) {
    people::messages::on_message(p, w, run, enemy, SIGHTING);
    return;
  }
  const auto gangster = world::person_links::squad_leader_link(w.obj(p.id));
  // Without a gangster to tell, the sighting is dropped and only noted.
  if (!gangster || !gangster->to()) {
    if (run.stubs) run.stubs->hit(NOTE_NO_GANGSTER);
    return;
  }
  // The send works on the world, so it must find this person's current state there; the load then
  // brings back whatever the message changed.
  run.store(w, p);
  messages::send(w, run, *gangster->to(), enemy, SIGHTING);
  run.load_into(w, p.id, p);
}

void stand_walk(world::Person& p, world::World& w, PeopleRun& run, std::uint8_t k) {
  if ((p.hood_flags & 31) == 15) {
    civilian_tick(p, w, run);
    return;
  }
  // The watch spans the looks, pacing, sighting and messages, and finish must get back the value
  // returned here.
  const auto previous = goal_pool::watch(run.goal_watch, p.id);
  const std::uint8_t c = p.tick_counter;
  if (k == world::goals::kind::STAND) {
    // A stand advances the counter itself, a walk does not do so here. The tests below see the new
    // value: with c = 63 the look runs and, at 64, so does the enemy search.
    ++p.tick_counter;
    if (c % 32 == 31) prune_and_look(p, w, run);
  } else {
    if (c % 32 == 16) prune_and_look(p, w, run);
    if (c % period(w, 20) == 0) pace::pace_person(p, w, run);
  }
  if (p.tick_counter % 64 == 0)
    if (auto enemy = hood_goals::find_enemy(p, w, run, 0)) sighting(p, w, run, *enemy);
  if (p.tick_counter % 16 == 8) deliver_messages(p, w, run);
  const bool marked = goal_pool::finish(run.goal_watch, previous);
  const auto now = head_kind(p);
  // A walk is judged by the goal the tick began with, so the turf tick runs even if the goal has
  // since changed. A stand needs its goal still in front, or a marked flight with an order.
  if (k == world::goals::kind::WALK) {
    const auto before = p.pos;
    hoodbase_tick(p, w, run);
    if (p.pos != before) orders::squad::alarm_area(w, run, p.id, world::Pos::from_saved(p.pos), 1, 1, 9);
  } else if (now == world::goals::kind::STAND || (marked && now == world::goals::kind::FLEE && p.head)) {
    hoodbase_tick(p, w, run);
  }
}

void throw_step(world::Person& p, world::World& w, PeopleRun& run) {
  struct Throw {
    std::uint8_t kind;
    world::goals::Pos from, to;
    std::uint8_t hits_buildings;
  };
  // Throws are collected first and spawned once the goal's tick is over, in the order they were
  // made.
  std::vector<Throw> thrown;
  auto ctx = run.ctx(w);
  goals::throw_tick(p, p.goals, ctx, [&](std::uint8_t kind, const world::goals::Pos& from, const world::goals::Pos& to, std::uint8_t arg) {
    thrown.push_back({kind, from, to, arg});
  });
  const vehicles::vehicle::SpriteFrames& frames =
      run.tables.vehicle_anims ? static_cast<const vehicles::vehicle::SpriteFrames&>(*run.tables.vehicle_anims)
                               : combat::projectile::no_frames();
  for (const auto& t : thrown)
    combat::projectile::spawn(
        w, combat::projectile::setup(t.kind, t.from, t.to, true, p.id, t.hits_buildings, run.tables.sin, frames, w.rng));
}

// The looks and messages of a searching person, then the rest of its
// search when they leave it searching.
bool scan_step(world::Person& p, world::World& w, PeopleRun& run, bool fast) {
  if (!scan_looks(p, w, run, fast)) return false;
  auto ctx = run.ctx(w);
  goals::scan_rest(p, p.goals, ctx, run.opt(Opt::GS1) != 0, false, &scan_search);
  return true;
}

void lead_squad(world::Person& p, world::World& w, PeopleRun& run) {
  if (p.flags64 & LEADS_SQUAD) squad_tick(p, w, run);
}

}  // namespace

namespace {

// links_to_object of the person's gang links, answered without a pass over
// the links while the object is unwritten since they were seen unlinked.
bool gang_linked(const world::World& w, world::object::ObjId id, std::span<const std::string_view> names) {
  if (kept::known_unlinked(w, id)) {
    // With verification on, the remembered answer is checked against the real links, and a
    // mismatch is fatal.
    if (world::PERSON_VERIFY.on() && w.obj(id).links_to_object(names))
      base::fatal(base::cat("QZ_PERSON_VERIFY: a gang link of ", id, " appeared without a write"));
    return false;
  }
  if (w.obj(id).links_to_object(names)) return true;
  // Only the negative answer is remembered; a linked person's links are searched at each call.
  kept::note_unlinked(w, id);
  return false;
}

}  // namespace

void hood_tick(world::Person& p, world::World& w, PeopleRun& run) {
  clamp_facing(p, run);
  if (world::life_state(p) == world::life::DEAD) return;
  if (!p.head) {
    if (world::life_state(p) == world::life::DYING) {
      hood_goals::begin_dying(p, w, run);
    } else {
      WorldCtx ctx(w, run, 0);
      goals::start_goal_for_order(p, p.goals, ctx);
    }
    return;
  }
  if (p.goals.empty()) {
    if (world::life_state(p) != world::life::ALIVE) {
      hood_goals::begin_dying(p, w, run);
      return;
    }
    // The first of these links that points to an object; all three are
    // looked at in one pass over the links.
    static constexpr std::array<std::string_view, 3> GANG_LINKS = {
        world::link_names::GANG, world::link_names::AT_BC, world::link_names::AT_C0};
    if (gang_linked(w, p.id, GANG_LINKS)) {
      world::goals::Goal stand = world::goals::Goal::make(world::goals::kind::STAND);
      stand.set_u8(TIMER_MODE, 1);
      p.goals.push_front(std::move(stand));
      // While the order type is 4, gangster_tick leaves the timer of this stand alone.
      p.head->order_type = 4;
      WorldCtx ctx(w, run, 2);
      goals::start_goal(p, p.goals, true, ctx);
      return;
    }
    // Only people in this list get a new walk; the turf tick runs either way.
    const auto& hoods = w.lists.rows[4];
    if (std::find(hoods.begin(), hoods.end(), p.id) != hoods.end()) {
      WorldCtx ctx(w, run, 2);
      new_walk(p, w, run, ctx);
    }
    hoodbase_tick(p, w, run);
    return;
  }
  const std::uint8_t k = p.goals.front().kind();
  switch (k) {
    case world::goals::kind::STAND:
    case world::goals::kind::WALK: stand_walk(p, w, run, k); return;
    case 3: hood_goals::shoot_tick(p, w, run); return;
    case 4: hood_goals::hood_die_tick(p, w, run); return;
    case world::goals::kind::COMPOUND:
      if (p.tick_counter % 12 == 0) prune_and_look(p, w, run);
      if (p.tick_counter % period(w, 20) == 0) pace::pace_person(p, w, run);
      if (p.tick_counter % 16 == 8) deliver_messages(p, w, run);
      if (head_kind(p) == world::goals::kind::COMPOUND) hood_goals::hood_tail_tick(p, w, run);
      return;
    case world::goals::kind::SEARCH: scan_step(p, w, run, false); return;
    case world::goals::kind::THROW: throw_step(p, w, run); return;
    case world::goals::kind::CAR:
      // Each gang's sighting fades by one per tick and stops at 0, after which hoodbase_tick no
      // longer counts the person for that gang.
      for (auto& b : p.seen_by_gang)
        if (b > 0) --b;
      hood_goals::hood_vehicle_tick(p, w, run);
      return;
    case world::goals::kind::WATCH: {
      ++p.tick_counter;
      if (p.tick_counter % 32 == 0) prune_and_look(p, w, run);
      if (p.tick_counter % 16 == 8 && !deliver_keeps_head(p, w, run)) return;
      auto ctx = run.ctx(w);
      if (goals::hood_watch_rest(p, p.goals, ctx) == 1) hoodbase_tick(p, w, run);
      return;
    }
    case world::goals::kind::MELEE: combat::melee_phases::hood_phase7(p, w, run); return;
    case world::goals::kind::GESTURE: {
      auto ctx = run.ctx(w);
      goals::hood_kind15_tick(p, p.goals, ctx);
      return;
    }
    default: hoodbase_tick(p, w, run); return;
  }
}

void gangster_tick(world::Person& p, world::World& w, PeopleRun& run) {
  clamp_facing(p, run);
  if (world::life_state(p) != world::life::ALIVE && world::life_state(p) != world::life::BURNING) {
    hood_tick(p, w, run);
    return;
  }
  // A squad that only waits for its messages.
  if (world::life_state(p) == world::life::ALIVE && (messages::flags_150(w, p.id) & 1) != 0) {
    actor_message::drop_dead_links_world(w, p.id);
    deliver_messages(p, w, run);
    lead_squad(p, w, run);
    return;
  }
  const std::uint8_t c = p.tick_counter;
  if (c % 32 == 0) leave_squad_role(p, w, run);
  // This falls on 48, 112 and so on, never on a multiple of 32, so it does not share a tick with
  // the step above.
  if (c % 64 == 48) {
    run.store(w, p);
    hood_fix_refs::gangster_tick_fix(w, p.id);
    run.load_into(w, p.id, p);
  }
  auto no_order = [&] {
    combat::arrest_marker::street_no_order(p, w, run);
    lead_squad(p, w, run);
  };
  if (!p.head) return no_order();
  if (combat::arrest_marker::street_done_with_order(p, w, run)) return;
  // Tested again in case the call above took the order away.
  if (!p.head) return no_order();
  if (p.goals.empty()) {
    orders::order_steps::step(p, w, run);
  } else {
    switch (p.goals.front().kind()) {
      case world::goals::kind::STAND: {
        world::goals::Goal& g = p.goals.front();
        // Once the squad is ready, a timed stand has its timer set to 1 before hood_tick runs,
        // whatever was left of it.
        if (g.u8(TIMER_MODE) != 0 && p.head->order_type != 4 && orders::order_steps::squad_ready(w, p.id))
          g.set_u16(TIMER, 1);
        hood_tick(p, w, run);
        break;
      }
      case world::goals::kind::COMPOUND: {
        if (p.tick_counter % 12 == 0) prune_and_look(p, w, run);
        if (p.tick_counter % 16 == 8) {
          const std::size_t before = p.goals.size();
          const auto previous = goal_pool::watch(run.goal_watch, p.id);
          deliver_messages(p, w, run);
          const bool marked = goal_pool::finish(run.goal_watch, previous);
          if (!p.head) return;
          if (marked && head_kind(p) == world::goals::kind::FLEE) {
            orders::tail::gangster_tail_tick_other(p, w, run);
            return;
          }
          // Messages that changed the number of goals end the tick here, without the squad's tick.
          // A swap that keeps the number goes on to the kind test below.
          if (p.goals.size() != before) return;
        }
        if (head_kind(p) == world::goals::kind::COMPOUND)
          orders::tail::gangster_tail_tick(p, w, run);
        break;
      }
      case world::goals::kind::SEARCH:
        // When the looks or messages end the search, the squad's tick is skipped too.
        if (!scan_step(p, w, run, true)) return;
        break;
      case world::goals::kind::CAR: hood_goals::gangster_vehicle_tick(p, w, run); break;
      case world::goals::kind::MELEE: combat::melee_phases::gangster_phase7(p, w, run); break;
      default: hood_tick(p, w, run); break;
    }
  }
  lead_squad(p, w, run);
}

}  // namespace sim::people
