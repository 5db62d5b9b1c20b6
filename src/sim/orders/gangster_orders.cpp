/*
 * Swaps the order a person is carrying out for another and keeps the squad on the same one.
 * take_order sets the current order aside through queue_current, installs the handed order with
 * its goals and target, then passes the result to copy_order_to_squad. The order head, goal list,
 * target link and planned markers describe one order between them, so they change together. The
 * route counter in the people run is shared by everyone, and fresh order ids are drawn from it. A
 * separate lookup climbs the owner links to a gang and reads a value from its lawyer.
 */
#include "sim/orders/gangster_orders.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/network.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/people/goal_pool.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/people_run.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::gangster_orders {

namespace fl = world::order_flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;

namespace {

// Relies on the enumerators from Accountant to Lieutenant being contiguous.
bool hood_class(Class c) { return c >= Class::Accountant && c <= Class::Lieutenant; }

// The flags of a planned order put back on the queue.
std::uint16_t requeued_flags(std::uint8_t type, std::uint16_t f) {
  const std::uint16_t ph = fl::phase_of(f);
  const auto reset = static_cast<std::uint16_t>(f & ~fl::PHASE);
  const world::OrderKindRow* row = world::order_kind_row(type);
  // An order type without a table row keeps its flags unchanged.
  switch (row ? row->requeue : world::Requeue::Keep) {
    case world::Requeue::Done: return static_cast<std::uint16_t>(reset | fl::DONE);
    case world::Requeue::Keep: return f;
    case world::Requeue::ResetBefore6: return ph < 6 ? reset : f;
    // A repeating order restarts from phases 0 to 3, a single one only from 0 or 1. At phase 2,
    // then, the REPEAT flag alone decides whether progress is lost.
    case world::Requeue::ResetEarly: return ph <= ((f & fl::REPEAT) != 0 ? 3 : 1) ? reset : f;
    case world::Requeue::Reset: return reset;
  }
  return f;
}

}  // namespace

// Moves the position in place; one already on the pavement stays as it is.
void onto_pavement(const world::map::Map& map, core::rng::GameRng& rng, world::Pos& pos) {
  if (map::path::on_pavement(map, pos)) return;
  if (map::path::on_network(map, pos.x, pos.y))
    map::path::pavement_sub(map, rng, pos);
  else
    map::path::spiral_to_street(map, rng, pos);
}

// Takes one number from the shared counter: at 41 the order gets id and serial 41, g_79d59c gets
// 42 and the counter is left at 42. Without a position the destination is tile -1, -1 and PRIORITY
// stays clear.
person_rec::RouteHead fight_order(people::PeopleRun& run, std::uint8_t type, const std::optional<world::Pos>& pos) {
  const std::uint16_t s = *run.route_counter;
  *run.route_counter = static_cast<std::uint16_t>(s + 1);
  person_rec::RouteHead h;
  h.order_id = h.serial = static_cast<std::int16_t>(s);
  h.g_79d59c = static_cast<std::int16_t>(s + 1);
  h.countdown = 0;
  world::destination(h) = pos ? pos->to_saved() : world::Pos{-1, -1, 48, 48}.to_saved();
  h.pos_4a = world::Pos{-1, -1, 48, 48}.to_saved();
  h.order_type = type;
  h.men = h.f_49 = h.f_12 = 0;
  h.hire_kind = 16;
  h.setup_kind = 13;
  fl::set(h, pos ? fl::PRIORITY : 0);
  return h;
}

// Does nothing unless the current order is PLANNED. For classes outside the hood range the order
// is dropped, not queued.
void queue_current(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head || !os::has(*p.head, fl::PLANNED)) return;
  const std::uint8_t type = p.head->order_type;
  const std::uint16_t f = os::flags(*p.head);
  os::set_flags(*p.head, requeued_flags(type, f));
  // Tests the flags read earlier, since the head's own phase may just have been reset.
  if (type == os::type::KIDNAP && fl::phase_of(f) == 6) {
    if (const auto vid = world::person_links::live_route_target_of(w, p.id)) {
      if (auto v = run.load(w, *vid); v && v->head) {
        v->goals.clear();
        law::patrol::officer::push_stop(v->goals, 0, 12000);
        const Class c = w.obj(*vid).cls;
        if (hood_class(c))
          people::hood_goals::start_goal(*v, w, run);
        else if (c >= Class::Policeman && c <= Class::FbiLeader)
          law::patrol::officer::start_goal(*v, w, run);
        else if (run.stubs)
          run.stubs->hit(NOTE_STOPPED_TARGET);
        run.store(w, *v);
      }
    }
  }
  person_rec::RouteHead order = *p.head;
  p.head.reset();
  people::goal_pool::free_list(run.goal_watch, p.id, p.goals);
  p.goals.clear();
  auto& o = w.obj_mut(p.id);
  if (!hood_class(o.cls)) return;
  if (auto* hb = o.data.part<person_rec::HoodBase>()) hb->routes.insert(hb->routes.begin(), person_rec::Route{order, {}});
  // The order now sits at index 0 of the routes, so links into the list move up by one (index 2
  // becomes 3). The link to the current target becomes the link of route 0.
  for (auto& l : o.links) {
    if (l.field == world::link_names::ROUTES_88_AT_1C || l.field == world::link_names::ROUTES_88_STEP)
      ++l.at[0];
    else if (l.field == world::person_links::ROUTE_TARGET) {
      l.field = world::link_names::ROUTES_88_AT_1C;
      l.at = {0, 0, 0};
    }
  }
  // The order is queued with an empty step list, so no step link may remain.
  std::erase_if(o.links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_STEP; });
}

void take_order(Person& p, World& w, people::PeopleRun& run, TakenOrder order) {
  std::optional<world::goals::Goal> ride;
  // A car goal at the front is taken out first, because queue_current clears the goals.
  if (p.head && !p.goals.empty() && p.goals.front().kind() == world::goals::kind::CAR) {
    if (run.stubs) run.stubs->hit(NOTE_KEPT_RIDE);
    ride = std::move(p.goals.front());
    p.goals.pop_front();
  }
  os::trace(p, core::order_trace::Event::Replaced, "set aside for a handed order");
  queue_current(p, w, run);
  *run.route_counter = static_cast<std::uint16_t>(*run.route_counter + 1);
  if (run.markers) run.markers->planned.erase({p.id, order.head.order_id});
  p.head = order.head;
  os::trace(p, core::order_trace::Event::Started, "handed");
  people::goal_pool::alloc_list(run.goal_watch, p.id, order.goals);
  p.goals = std::move(order.goals);
  // Must follow queue_current, which hands the existing target link to the queued route; a target
  // set earlier would end up there.
  world::person_links::set_route_target(w, p.id, order.target);
  if (ride) {
    // The kept ride goes before the new goals, with its position moved to a street spot by the
    // person. This precedes the squad copy, so members receive it too.
    world::Pos at = os::pos_of(p);
    onto_pavement(*run.tables.map, w.rng, at);
    ride->set_pos(16, at.to_saved());
    p.goals.push_front(std::move(*ride));
  }
  copy_order_to_squad(p, w, run);
  people::hood_goals::start_goal(p, w, run);
}

void copy_order_to_squad(Person& leader, World& w, people::PeopleRun& run) {
  if (!leader.head) return;
  const person_rec::RouteHead order = *leader.head;
  std::optional<ObjId> target = world::person_links::route_target_of(w, leader.id);
  // A dead target is not passed on; the members' target is set to none.
  if (target && w.is_dead(*target)) target.reset();
  for (ObjId id : os::squad(w, leader.id)) {
    auto m = run.load(w, id);
    if (!m || world::life_state(*m) != 0) continue;
    // A member without an order gets a blank one just to have an id for the marker lookup below;
    // it is overwritten afterwards, but uses up a counter number.
    if (!m->head) m->head = fight_order(run, 0, std::nullopt);
    const std::int16_t k = m->head->order_id;
    if (run.markers) {
      auto& reg = run.markers->planned;
      // The planned marker follows the member from the old order id to the new one. If the old
      // order had none, a marker under the new id is removed as well.
      if (reg.erase({id, k}) != 0)
        reg.insert({id, order.order_id});
      else
        reg.erase({id, order.order_id});
    }
    m->head = order;
    people::goal_pool::free_list(run.goal_watch, id, m->goals);
    people::goal_pool::alloc_list(run.goal_watch, id, leader.goals);
    m->goals = leader.goals;
    world::person_links::set_route_target_before_store(w, id, target);
    // The goals are copied from the leader, so they are rebased on the member's own position
    // before the first one starts.
    people::goal_rebase::rebase(m->goals, os::pos_of(*m), *run.tables.map, w.rng, w.faults.gm2, run.stubs);
    people::hood_goals::start_goal(*m, w, run);
    run.store(w, *m);
  }
}

// The nearest gang up the owner chain decides: if it has no usable lawyer, the search ends there
// with no result.
std::optional<std::uint8_t> lawyer_gang(const World& w, ObjId person) {
  ObjId at = person;
  // The step limit ends the climb even if the owner links form a loop.
  for (std::size_t guard = 0; guard <= w.objects.size(); ++guard) {
    if (at >= w.objects.size()) return std::nullopt;
    const auto& o = w.obj(at);
    if (o.cls == Class::Gang) {
      const auto lawyers = o.child_list(world::link_names::LAWYER);
      if (lawyers.empty() || lawyers.front() >= w.objects.size()) return std::nullopt;
      const auto& l = w.obj(lawyers.front());
      if (!hood_class(l.cls)) return std::nullopt;
      const auto* hb = l.data.part<person_rec::HoodBase>();
      if (!hb) return std::nullopt;
      // Keeps the low five bits, so flags of 0x65 give 5.
      return static_cast<std::uint8_t>(hb->flags & 0x1F);
    }
    if (!o.owner) return std::nullopt;
    at = o.owner->id;
  }
  return std::nullopt;
}

}  // namespace sim::orders::gangster_orders
