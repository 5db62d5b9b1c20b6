/*
 * Moves orders out of a person's stored queue, either into his current order or away altogether.
 * Routes sit in a list while their targets are links on the same object whose first index is the
 * queue position, so each removal must also drop and renumber links.
 */
#include "sim/orders/order_queue.hpp"

#include <algorithm>
#include <utility>

#include "sim/world/goal_steps.hpp"
#include "sim/world/person.hpp"
#include "sim/world/person_links.hpp"
#include "sim/world/world.hpp"

namespace sim::orders::order_queue {

using world::object::Class;

// Both functions below ask this first, and any class not named here is refused.
bool has_queue(const world::World& w, world::object::ObjId id) {
  switch (w.obj(id).cls) {
    case Class::Accountant: case Class::Lawyer: case Class::Gangster: case Class::Hood: case Class::Gang: case Class::Lieutenant: return true;
    default: return false;
  }
}

bool take_queued(world::Person& p, world::World& w) {
  if (!has_queue(w, p.id)) return false;
  auto& o = w.obj_mut(p.id);
  auto* hb = o.data.part<formats::save::objects::person::HoodBase>();
  if (!hb || hb->routes.empty()) return false;
  formats::save::objects::person::Route next = std::move(hb->routes.front());
  hb->routes.erase(hb->routes.begin());
  world::goals::GoalList goals;
  for (const auto& s : next.steps) goals.push_back(world::goal_from_step(s));
  auto& links = o.links;
  // The goals must get their targets before the links of place 0 are erased below. References are
  // stored as id plus one, so object 4 is written as 5; goals without a reference slot are
  // skipped.
  for (const auto& l : links) {
    if (l.field != world::link_names::ROUTES_88_STEP || l.at[0] != 0) continue;
    const auto to = l.target.to();
    if (!to || l.at[1] >= goals.size()) continue;
    auto& g = goals[l.at[1]];
    if (world::goals::ref_offset(g.kind())) g.set_ref(*to + 1);
  }
  std::erase_if(links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTES_88_STEP && l.at[0] == 0; });
  // Has to run before the shift: otherwise the links of place 1 would already be at 0 and become
  // the current target too.
  for (auto& l : links)
    if (l.field == world::link_names::ROUTES_88_AT_1C && l.at[0] == 0) l.field = world::person_links::ROUTE_TARGET;
  for (auto& l : links)
    if ((l.field == world::link_names::ROUTES_88_AT_1C || l.field == world::link_names::ROUTES_88_STEP) && l.at[0] > 0) --l.at[0];
  p.head = std::move(next.head);
  p.goals = std::move(goals);
  return true;
}

bool drop_queued(world::World& w, world::object::ObjId id, std::size_t n) {
  if (id >= w.objects.size() || !has_queue(w, id)) return false;
  auto& o = w.obj_mut(id);
  auto* hb = o.data.part<formats::save::objects::person::HoodBase>();
  if (!hb || n >= hb->routes.size()) return false;
  hb->routes.erase(hb->routes.begin() + static_cast<std::ptrdiff_t>(n));
  auto queued = [](const world::object::Link& l) { return l.field == world::link_names::ROUTES_88_AT_1C || l.field == world::link_names::ROUTES_88_STEP; };
  // Erasing comes before renumbering. With n = 1 the links at 1 go and those at 2 become 1; the
  // other way round, both orders' links would share place 1.
  std::erase_if(o.links, [&](const world::object::Link& l) { return queued(l) && l.at[0] == n; });
  for (auto& l : o.links)
    if (queued(l) && l.at[0] > n) --l.at[0];
  return true;
}

}  // namespace sim::orders::order_queue
