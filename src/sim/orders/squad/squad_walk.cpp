/*
 * Makes a squad's idle members follow their leader by giving them his current list of sub-goals,
 * re-planned from their own positions. Members are loaded as working copies, changed, started and
 * stored back one by one, and the leader's own list is smoothed last.
 */
#include "sim/orders/squad/squad_walk.hpp"

#include <vector>

#include "sim/orders/order_state.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/goals/list.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/world/person.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::squad {

namespace os = order_state;
using world::goals::Goal;
using world::object::ObjId;

namespace {

// The leader's follow goal as a member takes it over: bytes 4, 8..11,
// 16..23, 28..31 and the low seven bits of byte 24.
Goal follow_copy(const Goal& head) {
  // Bytes not named here keep what Goal::make gave them, as does the top bit of byte 24. The
  // sub-goals are left to the caller.
  Goal g = Goal::make(world::goals::kind::COMPOUND);
  g.raw[4] = head.raw[4];
  for (std::size_t i : {8, 9, 10, 11, 16, 17, 18, 19, 20, 21, 22, 23, 28, 29, 30, 31}) g.raw[i] = head.raw[i];
  g.raw[24] = static_cast<std::uint8_t>((g.raw[24] & 0x80) | (head.raw[24] & 0x7F));
  return g;
}

}  // namespace

void squad_walk(world::Person& leader, world::World& w, people::PeopleRun& run) {
  if (leader.goals.empty()) return;
  // A copy, so members get the list as it was before smoothing.
  const Goal head = leader.goals.front();
  const auto list = vehicles::leave_car::squad_list(w.obj(leader.id).cls);
  const auto ids = w.obj(leader.id).child_list(list);
  for (const ObjId id : std::vector<ObjId>(ids.begin(), ids.end())) {
    auto m = run.load(w, id);
    if (!m || os::activity(*m) != 0) continue;
    // A member without a route gets a fresh head with a new order first.
    if (!m->head) m->head = people::fresh_route_head(people::new_order(run));
    while (!m->goals.empty() && m->goals.front().kind() != world::goals::kind::COMPOUND) m->goals.pop_front();
    // An existing compound goal is kept and only its sub-goals are replaced.
    if (m->goals.empty()) m->goals.push_front(follow_copy(head));
    auto& sub = m->goals.front().sub;
    sub = head.sub;
    // The map table must be set here.
    people::goal_rebase::rebase(sub, os::pos_of(*m), *run.tables.map, w.rng, w.faults.gm2, run.stubs);
    people::messages::start_goal(*m, w, run);
    run.store(w, *m);
  }
  people::goals::list::smooth(leader.goals.front().sub, os::pos_of(leader));
}

}  // namespace sim::orders::squad
