/*
 * Runs an accountant's orders: tick picks the step for the current order, the step records
 * progress in the order's phase and done flag, and next_order_of closes a done order and takes the
 * next one from the queue. The order steps are reached only while his goal list is empty, so a
 * walk or ride has to run out before the phase moves on. The functions that take a Staff value
 * hold the common logic, with the list, link name and car rule passed in. An order's target object
 * is kept as a named link beside the route data, so the two have to be changed together.
 */
#include "sim/map/path/grid.hpp"
#include "sim/orders/accountant/accountant_orders.hpp"

#include <algorithm>
#include <iterator>

#include "sim/ai/gang_ai_recruit.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/player_pointer.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/movement.hpp"
#include "sim/map/path/path.hpp"
#include "sim/news/message_log.hpp"
#include "sim/orders/business/order_business.hpp"
#include "sim/orders/order_queue.hpp"
#include "sim/orders/order_state.hpp"
#include "sim/orders/order_steps.hpp"
#include "sim/people/gang_ticks.hpp"
#include "sim/people/goal_rebase.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/people/services.hpp"
#include "sim/people/sounds.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/order_flags.hpp"
#include "sim/world/order_kind.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/world/person_links.hpp"

namespace sim::orders::accountant {

namespace fl = world::order_flags;
namespace os = order_state;
namespace rec = formats::save::objects::person;
using world::Person;
using world::World;
using world::object::Class;
using world::object::Link;
using world::object::ObjId;

namespace {

// The ride goal's bytes.
constexpr std::size_t STAGE = 12, DEST = 16, DOOR = 22;
// A stage outside these three makes ride drop the goal and start whatever comes next.
constexpr std::uint8_t BOARDING = 1, RIDING = 2, LEAVING = 3;

void start(Person& p, World& w, people::PeopleRun& run, bool has_order) { start_head(p, w, run, has_order); }

const world::map::Map& map_of(const people::PeopleRun& run) { return *run.tables.map; }

void report(World& w, std::uint8_t kind, const Person& p, std::uint8_t value) {
  news::message_log::order_report(w, kind, p.id, p.hood_flags, os::pos_of(p), value);
}

// Guards both the start message (10) and the end message (11). An order without the planned or
// priority flag, or of a person without a gang, passes silently.
bool reported(const rec::RouteHead& h, const Person& p) {
  return os::has(h, fl::PLANNED) && os::has(h, fl::PRIORITY) && os::gang_slot(p) != os::NO_GANG;
}

// car_of can return the id of a removed car together with false, so only the first half answers
// this.
bool has_live_car(const World& w, ObjId id) { return car_of(w, id).first; }

// The actor's spot gives column and row; the last two numbers are the same for everyone. That is
// why idle compares tiles and not exact positions.
formats::save::objects::Pos home_of(const rec::Actor& a) {
  return {static_cast<std::int16_t>(a.spot_x.v), static_cast<std::int16_t>(a.spot_y.v), 48, 48};
}

// Compares whole field names, unlike clear_orders, which goes by prefix.
void drop_links(World& w, ObjId id, std::initializer_list<std::string_view> fields) {
  std::erase_if(w.obj_mut(id).links, [&](const Link& l) {
    return std::find(fields.begin(), fields.end(), l.field) != fields.end();
  });
}

// Null for a class without a finished list or when the record is not of that class. The pointer
// leads into the object's own record, so use it before that record is replaced.
std::vector<rec::Route>* finished_list(world::object::ObjData& d, Class c) {
  if (c == Class::Accountant)
    if (auto* r = d.get<Class::Accountant>()) return &r->routes;
  if (c == Class::Lawyer)
    if (auto* r = d.get<Class::Lawyer>()) return &r->routes;
  return nullptr;
}

}  // namespace

// Callers pass whether p.head is set at that moment, so change the order first and call this
// afterwards.
void start_head(Person& p, World& w, people::PeopleRun& run, bool has_order) {
  auto ctx = run.ctx(w);
  people::goals::start_goal(p, p.goals, has_order, ctx);
}

// Needs a goal at the front of the list. Each call does one tick of the current stage; an early
// return leaves the goal where it is, and the same stage is tried again next tick.
void ride(Person& p, World& w, people::PeopleRun& run) {
  auto& g = p.goals.front();
  const auto [has_car, car] = car_of(w, p.id);
  const std::uint8_t door = g.u8(DOOR);
  switch (g.u8(STAGE)) {
    case BOARDING: {
      if (!has_car) return;
      // The door state is read before the request, so a shut door costs at least one more tick
      // even if the request opens it at once.
      const bool open = law::patrol::car_doors::door_open(w, car, door);
      law::patrol::car_doors::request(w, car, door);
      if (!open) return;
      law::patrol::car_doors::close(w, car, door);
      // unlink_from_map gets only the id and so sees the stored object; the working copy has to be
      // written back first.
      run.store(w, p);
      w.unlink_from_map(p.id);
      p.goals.front().set_u8(STAGE, RIDING);
      // The stage is already riding here, but with no_return he is not entered as a passenger and
      // the car is not sent off.
      if (os::no_return(p)) return;
      vehicles::car_riders::add_passenger(w, car, p.id);
      law::patrol::squad::go_to_goal(w, run, p, car, false);
      return;
    }
    case RIDING: {
      // Pending messages are delivered when the old counter is 7, 23, 39 and so on, once in 16
      // ticks. The wrap from 255 to 0 keeps this rhythm because 256 is a multiple of 16.
      const std::uint8_t before = p.tick_counter;
      p.tick_counter = static_cast<std::uint8_t>(before + 1);
      if ((before & 15) == 7) people::messages::deliver_pending(p, w, run);
      if (!has_car) return;
      // He was taken off the map when boarding, so his position has to be copied from the car to
      // stay current.
      if (const auto* e = w.obj(car).data.entity()) p.pos = e->pos;
      return;
    }
    case LEAVING: {
      if (!has_car) return;
      if (!law::patrol::car_doors::door_open(w, car, door)) return law::patrol::car_doors::request(w, car, door);
      // The reverse of boarding: first the position at the door, then the store, then the map.
      // place_on_map gets only the id, so it would work from the old position if the store came
      // later.
      if (const auto at = law::patrol::car_doors::door_pos(w, car, door)) p.pos = at->to_saved();
      run.store(w, p);
      w.place_on_map(p.id);
      vehicles::car_riders::remove_passenger(w, car, p.id);
      // The destination is copied out before pop_front destroys the goal that holds it. The walk
      // is then planned from the new position at the door.
      const auto dest = world::Pos::from_saved(p.goals.front().pos(DEST));
      p.goals.pop_front();
      const bool mode = p.head && os::has(*p.head, fl::PATH_MODE), legs = p.head && os::has(*p.head, fl::PATH_LEGS);
      people::plan_path(map_of(run), w.rng, p, os::pos_of(p), dest, mode ? 1 : 0, legs ? 1 : 0, w.faults.gm2);
      return start(p, w, run, p.head.has_value());
    }
    default:
      p.goals.pop_front();
      return start(p, w, run, p.head.has_value());
  }
}

// The queue comes first. Only a gang member left without an order is sent home, and home is the
// actor's own spot, not the gang position that give_order fills in for a queued return order.
void idle(Person& p, World& w, people::PeopleRun& run, const Staff& staff) {
  next_order_of(p, w, run, staff);
  if (p.head || os::no_return(p)) return;
  if (!world::person_links::gang_of(w, p.id)) return;
  const auto* a = w.obj(p.id).data.actor();
  if (!a) return;
  const auto home = home_of(*a);
  // Without this test a man already at home would get a new return order on every idle tick.
  if (os::same_tile(home, p.pos)) return;
  p.head = people::fresh_route_head(people::new_order(run));
  p.head->order_type = os::type::RETURN;
  world::destination(*p.head) = home;
  start(p, w, run, true);
}

// An x of -1 marks the missing target; y is not looked at. The order goes without an end message
// and without being filed, and a later tick finds no order and idles.
bool drop_without_target(Person& p, World& w) {
  if (!p.head || p.head->order_type != os::type::GOTO || world::destination(*p.head).x != -1) return false;
  p.head.reset();
  drop_links(w, p.id, {world::person_links::ROUTE_TARGET});
  return true;
}

void tick(Person& p, World& w, people::PeopleRun& run) {
  // Any life state bit other than 0x04 hands the tick over before the order is looked at: 0x04
  // alone passes, 0x05 does not.
  if ((world::life_state(p) & ~0x04) != 0) return people::hoodbase_tick(p, w, run);
  if (!p.head) return idle(p, w, run, ACCOUNTANT);
  // Goals come before the order step, so a step called from here can take it that its earlier walk
  // is over.
  if (!p.goals.empty()) {
    if (p.goals.front().kind() == world::goals::kind::CAR) return ride(p, w, run);
    return people::hoodbase_tick(p, w, run);
  }
  switch (p.head->order_type) {
    case os::type::GOTO:
      if (drop_without_target(p, w)) return;
      return go_step(p, w, run, false);
    case os::type::LIE_LOW: return go_step(p, w, run, false);
    case os::type::RETURN: return go_step(p, w, run, true);
    case AUDIT: return audit_step(p, w, run);
    // A type without a step here is ended at once, so it cannot block the queue.
    default: return next_order(p, w, run);
  }
}

void go_step(Person& p, World& w, people::PeopleRun& run, bool returning) {
  go_step_of(p, w, run, returning, ACCOUNTANT, &go);
}

// Phase 0 plans the walk and sets phase 1. When the step is reached again the goals are used up,
// so phase 1 only marks the order done, and the call after that moves on to the next order.
void go_step_of(Person& p, World& w, people::PeopleRun& run, bool returning, const Staff& staff, Go go_to) {
  if (!p.head) return;
  if (os::has(*p.head, fl::DONE)) return next_order_of(p, w, run, staff);
  switch (os::phase(*p.head)) {
    case 0:
      os::set_phase(*p.head, 1);
      if (returning && (os::status(p) & 0x80) != 0) order_steps::target_spread(p, w, map_of(run));
      return go_to(p, w, run);
    case 1: return os::set_done(*p.head);
    default: return;
  }
}

// With a car no path is planned, yet go_step_of has already set phase 1, so the order is done at
// its next step. Old goals are cleared before planning so that the new path does not mix with
// leftovers.
void go(Person& p, World& w, people::PeopleRun& run) {
  if (has_live_car(w, p.id)) {
    if (run.stubs) run.stubs->hit(NOTE_GO_WITH_CAR);
    return;
  }
  if (!p.head) return;
  if (run.markers) run.markers->planned.insert({p.id, p.head->order_id});
  p.goals.clear();
  const std::uint8_t mode = os::has(*p.head, fl::PATH_MODE) ? 1 : 0, legs = os::has(*p.head, fl::PATH_LEGS) ? 1 : 0;
  people::plan_path(map_of(run), w.rng, p, os::pos_of(p), world::Pos::from_saved(world::destination(*p.head)), mode,
                               legs, w.faults.gm2);
  start(p, w, run, true);
}

// Makes all parts of a building answer alike: a tile at (11,5) with its anchor at (10,5) gives the
// tile at (10,5), and the anchor tile gives itself. Callers have to expect null.
const world::map::Tile* examined_tile(const world::map::Map& map, std::int32_t x, std::int32_t y) {
  const auto* t = map.tile(x, y);
  if (!t || !t->anchor) return t;
  const auto [ax, ay] = *t->anchor;
  if (ax == x && ay == y) return t;
  return map.tile(ax, ay);
}

// Phase 0 walks towards the target's home, 1 adds the last straight stretch, 2 checks the building
// and 3 counts down. Giving up sets done and keeps the phase, so far_enough, which asks for 3,
// turns down an audit that ended earlier.
void audit_step(Person& p, World& w, people::PeopleRun& run) {
  if (!p.head) return;
  auto& h = *p.head;
  const std::uint16_t ph = os::phase(h);
  if (os::has(h, fl::DONE)) {
    // An audit given up before phase 3 goes straight to the next order; one that ran its count
    // goes through push_stop_wait.
    if (ph != 3) return next_order(p, w, run);
    return order_steps::push_stop_wait(p, w, run);
  }
  const auto target = world::person_links::route_target_of(w, p.id);
  const world::map::Map& map = map_of(run);
  switch (ph) {
    case 0: {
      const Class c = target ? w.obj(*target).cls : Class::Plain;
      // Only a gangster or lieutenant has a home to audit. No target, another class or missing
      // actor data ends the order in phase 0.
      const auto* a = target && (c == Class::Gangster || c == Class::Lieutenant) ? w.obj(*target).data.actor() : nullptr;
      if (!a) return os::set_done(h);
      const auto home = home_of(*a);
      world::destination(h) = home;
      os::set_phase(h, 1);
      if (sim::map::path::is_building(examined_tile(map, home.x, home.y))) {
        auto spot = world::Pos::from_saved(home);
        // If no street spot is found, the destination stays the home itself.
        if (ai::gang_ai_recruit::street_spot_w(w, map, spot, os::gang_slot(p))) world::destination(h) = spot.to_saved();
      }
      go(p, w, run);
      // The street spot served only to plan the walk. Phases 1 and 2 test the building, so the
      // home has to be put back.
      if (p.head) world::destination(*p.head) = home;
      return;
    }
    case 1: {
      if (!business::street_tile_near(w, run, os::gang_slot(p), world::destination(h).x, world::destination(h).y)) return os::set_done(h);
      map::path::PathSteps path;
      path.base = static_cast<std::uint16_t>(std::min<std::size_t>(p.goals.size(), 32767));
      map::path::straight(path, map, os::pos_of(p), world::Pos::from_saved(world::destination(h)),
                          os::has(h, fl::PATH_MODE) ? 1 : 0, 1);
      auto walks = people::goal_rebase::to_goals(path);
      // The new walks go in front of any goals already there, so they are carried out first.
      p.goals.insert(p.goals.begin(), std::make_move_iterator(walks.begin()), std::make_move_iterator(walks.end()));
      start(p, w, run, true);
      if (p.head) os::set_phase(*p.head, 2);
      return;
    }
    case 2: {
      const auto* t = examined_tile(map, world::destination(h).x, world::destination(h).y);
      // The home must still be one of these kinds on arrival. Otherwise the audit ends in phase 2,
      // without the speech.
      if (!t || (t->kind != 2 && t->kind != 3 && t->kind != 9)) return os::set_done(h);
      // With a car he never walked here: the audit fails, its speech stays.
      if (has_live_car(w, p.id)) {
        os::set_done(h);
      } else {
        os::set_phase(h, 3);
        // The old link goes before the new one is added, so at most one remains, and none when
        // there is no target.
        drop_links(w, p.id, {world::link_names::AT_F4});
        if (target) w.obj_mut(p.id).links.push_back(Link{world::link_names::AT_F4, {0, 0, 0}, world::object::To{*target}});
      }
      const auto gang = world::person_links::gang_of(w, p.id);
      // The first test keeps a man without a gang silent, whatever local_gang returns.
      if (gang && gang == world::player_pointer::local_gang(w)) people::sounds::say1(w, p.id, p.pos, 14);
      return;
    }
    case 3:
      // The count is lowered and tested in the same call: 5 at speed 2 goes to 3, 1 and -1, and
      // the third call ends the audit. A count that starts at 0 ends at once.
      if (h.countdown > 0) h.countdown = static_cast<std::int16_t>(h.countdown - w.speed);
      if (h.countdown <= 0) os::set_done(h);
      return;
    default: return;
  }
}

void next_order(Person& p, World& w, people::PeopleRun& run) { next_order_of(p, w, run, ACCOUNTANT); }

void next_order_of(Person& p, World& w, people::PeopleRun& run, const Staff& staff) {
  std::optional<rec::RouteHead> done = std::move(p.head);
  // Moving from an optional does not empty it, so the reset is what leaves him without an order.
  p.head.reset();
  if (done) {
    if (reported(*done, p)) {
      bool has_target = false;
      std::uint8_t target_type = 0;
      // The target link must still exist here, which is why the links are dropped only after the
      // report. A target that cannot be loaded counts as none.
      if (const auto t = world::person_links::route_target_of(w, p.id))
        if (const auto tp = Person::load(w, *t)) {
          has_target = true;
          target_type = tp->kind;
        }
      if (far_enough(done->order_type, fl::get(*done), has_target, target_type) &&
          !(staff.car_fails && has_live_car(w, p.id)))
        report(w, 11, p, done->order_type);
    }
    auto& o = w.obj_mut(p.id);
    if (auto* list = o.cls == staff.files ? finished_list(o.data, o.cls) : nullptr) {
      // Taken before push_back, the size is the new entry's index: with 3 orders filed, the new
      // one and its link get 3. Renaming the target link also saves it from drop_links below.
      const auto at = static_cast<std::uint32_t>(list->size());
      rec::Route filed;
      filed.head = *done;
      list->push_back(std::move(filed));
      for (auto& l : o.links)
        if (l.field == world::person_links::ROUTE_TARGET) {
          l.field = staff.filed;
          l.at = {at, 0, 0};
        }
    }
    drop_links(w, p.id, {world::link_names::ROUTE_STEP, world::person_links::ROUTE_TARGET});
  }
  p.goals.clear();
  // reported reads p.head, so take_queued has to succeed first. The goals of the old order are
  // gone by then.
  if (order_queue::take_queued(p, w) && reported(*p.head, p)) report(w, 10, p, p.head->order_type);
  start(p, w, run, p.head.has_value());
}

// Changes the caller's order as well as queueing a copy. A duplicate is only noted in the result
// and does not stop the queueing; queued stays false for an unhandled type or an object without a
// queue.
Given give_order(World& w, ObjId id, rec::RouteHead& order, bool has_target, ObjId target) {
  Given out;
  auto& o = w.obj_mut(id);
  const bool queue = order_queue::has_queue(w, id);
  auto* hb = queue ? o.data.part<rec::HoodBase>() : nullptr;
  if (hb)
    for (std::size_t i = 0; i < hb->routes.size() && !out.duplicate; ++i) {
      const auto& q = hb->routes[i].head;
      std::optional<ObjId> qt;
      for (const auto& l : o.links)
        if (l.field == world::link_names::ROUTES_88_AT_1C && l.at[0] == i) {
          if (const auto to = l.target.to(); to && *to < w.objects.size()) qt = to;
          break;
        }
      // Targets agree when both orders have none or both name the same object.
      const bool targets = qt ? has_target && *qt == target : !has_target;
      const auto& a = q.grid_28;
      const auto& b = order.grid_28;
      const bool grids = a.w == b.w && a.h == b.h && a.data == b.data;
      out.duplicate = q.value == order.value && world::destination(q) == world::destination(order) && targets && q.hire_kind == order.hire_kind &&
                      q.order_type == order.order_type && grids;
    }
  fl::set(order, static_cast<std::uint16_t>(fl::get(order) | fl::PLANNED));
  switch (order.order_type) {
    case os::type::GOTO: break;
    case os::type::LIE_LOW:
    case os::type::RETURN:
      // Without a gang the destination stays as the caller gave it.
      if (const auto g = world::person_links::gang_of(w, id))
        if (const auto* gang = w.obj(*g).data.get<Class::Gang>())
          world::destination(order) = order.order_type == os::type::LIE_LOW ? gang->pos_2d6 : gang->pos_2d0;
      break;
    case AUDIT: order.countdown = static_cast<std::int16_t>(business::act_duration(w, AUDIT)); break;
    // The order has the planned flag by now, but is not queued.
    default: return out;
  }
  if (!hb) return out;
  // Read before push_back, so the link points at the new entry: with 2 orders waiting, place is 2.
  const auto place = static_cast<std::uint32_t>(hb->routes.size());
  rec::Route r;
  r.head = order;
  hb->routes.push_back(std::move(r));
  if (has_target) o.links.push_back(Link{world::link_names::ROUTES_88_AT_1C, {place, 0, 0}, world::object::To{target}});
  if (auto* acc = o.data.get<Class::Accountant>()) acc->week_time = 12000;
  out.queued = true;
  return out;
}

// The person is loaded, emptied and stored first, so that the changes to queue, lists and links
// below are the last word on the object.
void clear_orders(World& w, ObjId id) {
  if (auto p = Person::load(w, id)) {
    p->head.reset();
    p->goals.clear();
    Person::store(*p, w);
  }
  auto& o = w.obj_mut(id);
  if (order_queue::has_queue(w, id))
    if (auto* hb = o.data.part<rec::HoodBase>()) hb->routes.clear();
  if (auto* acc = o.data.get<Class::Accountant>()) {
    acc->routes.clear();
    acc->week_time = 0;
  }
  // By prefix, so the links of every queue place and finished entry go along with the lists they
  // index.
  std::erase_if(o.links, [](const Link& l) {
    return l.field.starts_with(world::link_names::ROUTES_88_PREFIX) || l.field.starts_with(world::link_names::ROUTES_FC_PREFIX) || l.field.starts_with(world::link_names::ROUTE_PREFIX);
  });
}

// A done order keeps its phase, so its flags still tell how far it came. Two types are settled
// before the table is asked, and a type without a row never counts.
bool far_enough(std::uint8_t type, std::uint16_t flags, bool has_target, std::uint8_t target_type) {
  const std::uint16_t p = world::order_flags::phase_of(flags);
  if (type == 41) return p >= 2;  // the lawyer's bribe
  if (type == AUDIT) return p >= 3;
  const world::OrderKindRow* row = world::order_kind_row(type);
  if (!row) return false;
  const world::Far f = row->far;
  switch (f.rule) {
    case world::FarRule::Never: return false;
    case world::FarRule::Phase: return p >= f.phase;
    case world::FarRule::Repeat: return p >= ((flags & world::order_flags::REPEAT) != 0 ? f.other : f.phase);
    // Without a target this rule falls back to the other limit, while ByVictim below refuses
    // outright.
    case world::FarRule::ByTarget: return p >= (has_target ? f.phase : f.other);
    case world::FarRule::TargetOnly: return has_target && p >= f.phase;
    case world::FarRule::ByVictim: return has_target && p >= (target_type == 15 ? f.phase : f.other);
  }
  return false;
}

// Later cars are not tried when the first one is removed. Test the first half before using the id,
// which is a mere 0 when the list is empty.
std::pair<bool, world::object::ObjId> car_of(const world::World& w, world::object::ObjId id) {
  const auto cars = w.obj(id).child_list(world::link_names::VEHICLE);
  if (cars.empty()) return {false, 0};
  return {!w.is_dead(cars.front()), cars.front()};
}

}  // namespace sim::orders::accountant
