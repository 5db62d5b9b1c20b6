/*
 * Changes what gang people do next: a wait order displaces the current one, a cancel drops it and
 * lets the queue move up, and wait_step plays the waiting itself. Waiting runs on the phase in the
 * order's flag word: phase 0 finds standing places for the leader and his squad, phase 1 stands,
 * and the DONE flag hands over to the next order. Both wait_order and cancel_order lift a car ride
 * out of the goals before they touch the order, then put it back so that the person can still
 * leave the car. Squad members are handled as loaded copies, which must be stored back.
 */
#include "sim/orders/order_wait.hpp"

#include <optional>
#include <string_view>

#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/map/path/network.hpp"
#include "sim/map/spot.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/orders/order_done.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/services.hpp"
#include "sim/vehicles/leave_car.hpp"
#include "sim/world/goal.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::order_wait {

namespace fl = world::order_flags;
namespace os = order_state;
namespace person_rec = formats::save::objects::person;
using world::object::Class;

// Three links change together: the owner's child list loses the car, the car's owner is reset, and
// the world list gains it. The owner is reset only if it names this same person and list, so a car
// that already belongs elsewhere keeps its owner.
void car_to_game_list(world::World& w, world::object::ObjId owner, std::string_view list, world::object::ObjId car) {
  auto& o = w.obj_mut(owner);
  for (auto& c : o.children)
    if (c.field == list) {
      std::erase(c.ids, car);
      break;
    }
  auto& moved = w.obj_mut(car);
  if (moved.owner && moved.owner->id == owner && moved.owner->field == list) moved.owner.reset();
  // The links above were edited directly, so the index has to be flagged as out of date.
  w.index.dirty = true;
  w.list_add_unique(11, car);
}

void clear_queue_88(world::World& w, world::object::ObjId id) {
  auto& o = w.obj_mut(id);
  if (auto* hb = o.data.part<formats::save::objects::person::HoodBase>()) hb->routes.clear();
  // The queue lives in two places, the routes of the hood base and the links whose field starts
  // with this prefix. Both are emptied together, as a link left behind would belong to a queued
  // order that is gone.
  std::erase_if(o.links, [](const world::object::Link& l) {
    return l.field.size() >= 10 && l.field.starts_with(world::link_names::ROUTES_88_PREFIX);
  });
}

bool gone(const world::World& w, world::object::ObjId id) {
  if (w.is_dead(id)) return true;
  const auto& o = w.obj(id);
  const auto c = static_cast<int>(o.cls);
  // Class numbers 10 to 30 pass, both ends included; an existing object of another class still
  // counts as gone.
  if (c < 10 || c > 30) return true;
  const auto life = o.data.life_state();
  return !life || o.data.actor() == nullptr || *life != 0;
}

std::uint32_t hood_flags(const world::World& w, world::object::ObjId id) {
  const auto* hb = w.obj(id).data.part<person_rec::HoodBase>();
  return hb ? hb->flags : 0;
}

void mask(world::Person& p, std::uint16_t and_mask, std::uint16_t or_mask) {
  // Bits 13 and 14 are cleared after the OR, so or_mask cannot set them: flags 0x6001 with
  // and_mask 0xFFFF and or_mask 0x2000 give 0x0001.
  const auto f = static_cast<std::uint16_t>(((os::flags(*p.head) & and_mask) | or_mask) & ~0x6000u);
  os::set_flags(*p.head, f);
}

std::uint16_t flags_of(const formats::save::objects::person::RouteHead& order) { return os::flags(order); }

void squad_wait_order(world::Person& p, world::World& w, people::PeopleRun& run, std::uint16_t flags) {
  // Written before wait_order runs, so if that returns early, for example because the person
  // already waits, the remaining order keeps these flags.
  os::set_flags(*p.head, static_cast<std::uint16_t>(flags & ~fl::WAIT));
  wait_order(p, w, run);
}

namespace {

bool stands_well(const world::map::Map& m, const world::Person& p) {
  if (map::path::on_pavement(m, os::pos_of(p))) return true;
  // Off the pavement, tile kinds 1 to 11 still do; a tile without a kind does not.
  const auto k = m.kind_at(p.pos.x, p.pos.y);
  return k && *k >= 1 && *k <= 11;
}

// Takes a riding goal out of the goals: the head ride unless at stage 1,
// or the ride heading a follow goal's own list.
std::optional<world::goals::Goal> take_ride(world::Person& p) {
  namespace k = world::goals::kind;
  if (p.goals.empty()) return std::nullopt;
  auto& head = p.goals.front();
  // Byte 12 is the stage. A ride at stage 1 stays in front and nothing is returned.
  if (head.kind() == k::CAR && head.u8(12) != 1) {
    auto g = std::move(head);
    p.goals.pop_front();
    return g;
  }
  // Only the ride is lifted out; the follow goal stays in front with the rest of its list.
  if (head.kind() == k::COMPOUND && !head.sub.empty() && head.sub.front().kind() == k::CAR) {
    auto g = std::move(head.sub.front());
    head.sub.pop_front();
    return g;
  }
  return std::nullopt;
}

world::Pos pavement_place(const world::Person& p, world::World& w, people::PeopleRun& run) {
  world::Pos at = os::pos_of(p);
  gangster_orders::onto_pavement(*run.tables.map, w.rng, at);
  return at;
}

}  // namespace

void wait_step(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::has(*p.head, fl::DONE)) return order_steps::next_order(p, w, run);
  const std::uint16_t ph = os::phase(*p.head);
  const auto& m = *run.tables.map;
  if (ph == 0) {
    world::destination(*p.head) = p.pos;
    const Class c = w.obj(p.id).cls;
    // Bits 2 and 3 of squad_flags are read as one field: 0x04 passes, 0x0C and 0x00 do not.
    if (c == Class::Gangster || c == Class::Lieutenant)
      if (const auto* r = w.obj(p.id).data.part<person_rec::Type1C>(); r && (r->squad_flags & 0x0C) == 4)
        os::set_flags(*p.head, static_cast<std::uint16_t>(os::flags(*p.head) | fl::PATH_MODE));
    const auto members = os::squad(w, p.id);
    bool well = stands_well(m, p);
    // Stops at the first member who stands badly; members that cannot be loaded are passed over.
    // If everybody stands well, nobody is moved.
    for (std::size_t i = 0; well && i < members.size(); ++i)
      if (const auto q = world::Person::load(w, members[i])) well = stands_well(m, *q);
    if (well) return os::set_phase(*p.head, 1);
    combat::arrest_marker::Spot walker;
    // One walker serves the leader and then the members, so their places come in turn from a
    // single walk. The sign, 1 or -1, is drawn once for the whole squad.
    walker.sign = (w.rng.next() & 1) != 0 ? -1 : 1;
    world::Pos start = os::pos_of(p);
    if (map::path::on_network(m, start.x, start.y))
      map::path::pavement_sub(m, w.rng, start);
    else
      map::path::spiral_to_street(m, w.rng, start);
    walker.pos = start;
    const world::Pos own = map::spot::next_spot(walker, m, w.rng);
    people::plan_path(m, w.rng, p, os::pos_of(p), own, 0, 0, w.faults.gm2);
    people::hood_goals::start_goal(p, w, run);
    // The leader is stored before the members are handled and loaded again after them, so that
    // changes made to him in the world meanwhile are not overwritten by this copy. His order may
    // be gone by then, hence the test of the head.
    run.store(w, p);
    for (world::object::ObjId id : members) {
      const world::Pos spot = map::spot::next_spot(walker, m, w.rng);
      auto q = run.load(w, id);
      if (!q) continue;
      // A member with an order keeps it but loses his goals and their step links; one without gets
      // a fresh head to carry the path.
      if (q->head) {
        q->goals.clear();
        std::erase_if(w.obj_mut(id).links, [](const world::object::Link& l) { return l.field == world::link_names::ROUTE_STEP; });
      } else {
        q->head = people::fresh_route_head(people::new_order(run));
      }
      people::plan_path(m, w.rng, *q, os::pos_of(*q), spot, 0, 0, w.faults.gm2);
      people::hood_goals::start_goal(*q, w, run);
      run.store(w, *q);
    }
    run.load_into(w, p.id, p);
    if (p.head) os::set_phase(*p.head, 1);
    return;
  }
  if (ph != 1) return;
  auto g = world::goals::Goal::make(world::goals::kind::STAND);
  // At the end of a plan the stand is short, the queue is emptied and a reschedule is asked for.
  // Otherwise it is long. The phase stays 1, so a further step adds another stand.
  if (os::has(*p.head, fl::PLAN_END)) {
    g.set_u16(8, 32);
    order_steps::ask_reschedule(w, p.id);
    auto& o = w.obj_mut(p.id);
    if (auto* hb = o.data.part<person_rec::HoodBase>()) hb->routes.clear();
    std::erase_if(o.links, [](const world::object::Link& l) { return l.field.starts_with(world::link_names::ROUTES_88_PREFIX); });
  } else {
    g.set_u16(8, 12000);
  }
  p.goals.push_front(std::move(g));
  people::hood_goals::start_goal(p, w, run);
}

void wait_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::no_return(p) || os::activity(p) != 0 || (p.head && p.head->order_type == os::type::WAIT)) return;
  auto ride = take_ride(p);
  // Read before take_order replaces the head, since the report names the order that was broken
  // off; 0 means there was none.
  const std::uint8_t old_type = p.head ? p.head->order_type : 0;
  gangster_orders::TakenOrder t;
  t.head = people::fresh_route_head(people::new_order(run));
  t.head.order_type = os::type::WAIT;
  if (ride) {
    ride->set_pos(16, pavement_place(p, w, run).to_saved());
    t.goals.push_back(std::move(*ride));
  }
  gangster_orders::take_order(p, w, run, std::move(t));
  vehicles::leave_car::leave_car(p, w, run);
  if (os::gang_slot(p) != os::NO_GANG)
    news::message_log::order_report(w, 9, p.id, p.hood_flags, os::pos_of(p), old_type);
}

void cancel_order(world::Person& p, world::World& w, people::PeopleRun& run) {
  if (os::no_return(p) || os::activity(p) != 0 || !p.head || p.head->order_type == os::type::RETURN) return;
  os::trace(p, core::order_trace::Event::Cancelled, "cancelled");
  const std::uint16_t f = os::flags(*p.head);
  if ((f & fl::PLANNED) != 0) {
    if ((f & fl::SILENT) == 0 && os::gang_slot(p) != os::NO_GANG && (f & fl::PRIORITY) != 0)
      news::message_log::order_report(w, 11, p.id, p.hood_flags, os::pos_of(p), p.head->order_type);
    if (const auto lt = world::person_links::lieutenant_of(w, p.id)) {
      // The lieutenant's bookkeeping needs the order as it was, so this runs before the order is
      // dropped below.
      const os::RouteHead copy = *p.head;
      order_done::order_done_world_with(w, p.id, *lt, copy, run.opt(people::Opt::EXTRA));
    }
  }
  auto ride = take_ride(p);
  order_steps::drop_order_pop_queue(p, w);
  if (ride) {
    // The ride needs an order to run under. With an empty queue a GOTO to a nearby pavement place
    // is made, and the ride gets the same target; with a queued order the ride keeps its own.
    if (!p.head) {
      const world::Pos place = pavement_place(p, w, run);
      p.head = people::fresh_route_head(people::new_order(run));
      p.head->order_type = os::type::GOTO;
      world::destination(*p.head) = place.to_saved();
      ride->set_pos(16, place.to_saved());
    }
    p.goals.push_front(std::move(*ride));
    vehicles::leave_car::leave_car(p, w, run);
  }
  people::hood_goals::start_goal(p, w, run);
}

}  // namespace sim::orders::order_wait
