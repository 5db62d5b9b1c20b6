/*
 * Moves a tail order through its stages and keeps its goal and target valid. A step either moves
 * to the next order, marks this one done, waits for the squad or starts following, while the other
 * functions drop a tail goal and find the live person behind a target id.
 */
#include "sim/orders/tail.hpp"

#include "base/fatal.hpp"
#include "sim/lifecycle/calls.hpp"
#include "sim/orders/follow_start.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/people_run.hpp"
#include "sim/plans/flags.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::tail {

namespace os = order_state;
using world::object::ObjId;

inline constexpr const char* NOTE_NEW_GOAL =
    "Gangster_tail_tick on a new goal in the old tail goal's block with a tail order type";

namespace {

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
  if (os::has(*p.head, plans::flags::DONE)) return order_steps::next_order(p, w, run);
  // A phase other than 0 only sets the done flag here; the move to the next order comes on a later
  // step.
  if (os::phase(*p.head) != 0) return os::set_done(*p.head);
  if (!ready) return order_steps::push_stop_wait(p, w, run);
  order_fight::start_follow(p, w, run, os::linked(w, p.id, "route.+0x1C"), 33, false);
}

void gangster_tail_tick(world::Person&, world::World&, people::PeopleRun&) {
  base::not_built("sim::orders::tail::gangster_tail_tick");
}

// With one of the follow order types the goal is left in place and only a note is counted.
// Otherwise the front goal is freed before it is popped, while it can still be reached.
void gangster_tail_tick_other(world::Person& p, world::World&, people::PeopleRun& run) {
  if (p.head && follow_order(p.head->f_10)) {
    if (run.stubs) run.stubs->hit(NOTE_NEW_GOAL);
    return;
  }
  if (p.goals.empty()) return;
  people::goal_pool::free_one(p.id, p.goals.front());
  p.goals.pop_front();
}

// A target that is not dead but no longer live is looked up by game id, so the result may be a
// different id. Callers should use the returned one.
std::optional<ObjId> refresh_target(const world::World& w, ObjId target) {
  if (target >= w.objects.size() || w.is_dead(target)) return std::nullopt;
  if (live_person(w, target)) return target;
  const auto g = w.obj(target).game_id;
  if (!g) return std::nullopt;
  const auto other = w.lookup_live(*g);
  if (!other || !live_person(w, *other)) return std::nullopt;
  return other;
}

}  // namespace sim::orders::tail
