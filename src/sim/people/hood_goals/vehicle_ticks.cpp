/*
 * Moves people through the in-vehicle goal, with one tick function for each sort of person. The
 * phase byte in the head goal selects the branch: getting in takes the person off the map, riding
 * keeps him there, and getting out puts him back and pops the goal. The functions work on a loaded
 * copy of the person, which park and back_on_street store before they touch the map. Gangsters
 * also coordinate others: they wait for their squad and partner, send the car, and plan the walk
 * after the ride.
 */
#include "sim/people/hood_goals/vehicle_ticks.hpp"

#include <cstdlib>
#include <optional>
#include <vector>

#include "base/fatal.hpp"
#include "sim/law/police_car/go_to_world.hpp"
#include "sim/orders/gangster_orders.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/map/path/grid.hpp"
#include "sim/combat/arrest_marker.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/world_ctx.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"
#include "sim/people/tick_object.hpp"
#include "sim/people/messages/messages.hpp"
#include "sim/world/person_links.hpp"

namespace sim::people::hood_goals {

namespace {

using world::Pos;
using world::goals::Goal;
using people::PeopleRun;
using world::Person;
using world::World;
using world::object::Class;
using world::object::ObjId;

constexpr std::uint8_t GETTING_IN = 1, RIDING = 2, GETTING_OUT = 3;
constexpr std::uint8_t STAYS_IN_PLACE = 3;  // the status byte
constexpr std::uint8_t MODE_PARTNER = 20, MODE_FAR_WALK = 18;
constexpr std::uint32_t PARTNER_WAITS = 0x80000;
constexpr const char* CIVILIAN_NOTE = "0x622410 vehicle stop list +0x164 (tram riders not modelled: not found, phase 3)";

// The range test comes first, so is_dead is asked only about ids that exist.
bool live(const World& w, ObjId id) { return id < w.objects.size() && !w.is_dead(id); }

const world::map::Map& map_of(const PeopleRun& run) {
  if (!run.tables.map) base::fatal("the people run has no map");
  return *run.tables.map;
}

// The goal's car; none for vehicle 0.
std::optional<ObjId> car_of(const Goal& g) {
  const std::uint32_t ref = g.u32(CAR_REF);
  if (ref == 0) return std::nullopt;
  return ref - 1;
}

// Unlike car_of, which decodes the goal without checking the object, this follows the person's
// link and gives nothing for a dead car.
std::optional<ObjId> linked_car(const World& w, ObjId person) {
  auto l = world::person_links::car_link(w.obj(person));
  if (!l) return std::nullopt;
  auto to = l->to();
  if (!to || !live(w, *to)) return std::nullopt;
  return *to;
}

bool road_vehicle(const World& w, ObjId id) {
  if (!live(w, id)) return false;
  const Class c = w.obj(id).cls;
  return (c == Class::Truck || c == Class::Car) && w.obj(id).data.vehicle();
}

// The seat's door is open; true for anything but a truck or car and for a
// seat beyond its doors.
bool seat_ready(const World& w, ObjId car, std::uint8_t seat) {
  if (!road_vehicle(w, car) || seat >= w.obj(car).data.vehicle()->list_a.size()) return true;
  return law::patrol::car_doors::door_open(w, car, seat);
}

void pop(Person& p) {
  if (!p.goals.empty()) p.goals.pop_front();
}

// The copy is stored before the unlinking, so changes made to the person up to here reach the
// world.
void park(Person& p, World& w, const PeopleRun& run) {
  run.store(w, p);
  w.unlink_from_map(p.id);
}

// Callers set the position and street kind first; storing them before place_on_map puts the person
// back where he got out.
void back_on_street(Person& p, World& w, const PeopleRun& run) {
  run.store(w, p);
  w.place_on_map(p.id);
}

// Takes the car's position; nothing for an object without one.
void follow(Person& p, const World& w, ObjId car) {
  if (!live(w, car)) return;
  if (const auto* e = w.obj(car).data.entity()) p.pos = e->pos;
}

// Without a door position, or with status 3, the person keeps his place. A door off the map also
// leaves the position alone and only sets street kind 54.
void place_at_door(Person& p, const World& w, const world::map::Map& m, ObjId car, std::uint8_t seat) {
  const auto door = law::patrol::car_doors::door_pos(w, car, seat);
  if (!door || world::life_state(p) == STAYS_IN_PLACE) return;
  if (!m.on_map(door->x, door->y)) {
    p.street_kind = 54;
    return;
  }
  p.pos = door->to_saved();
  p.street_kind = street_kind_at(m, *door);
}

// The engine's start of the next goal, at the tick's speed.
void engine_start(Person& p, World& w, const PeopleRun& run) {
  auto ctx = run.ctx(w);
  goals::start_goal(p, p.goals, p.head.has_value(), ctx);
}

// The person must have a route head, which is read here without a test. The planned walk is also
// recorded in the markers, when there are any, under the person and his order.
void plan_walk(Person& p, World& w, const PeopleRun& run, const Pos& to, std::uint8_t kind, std::uint8_t mode) {
  if (run.markers) run.markers->planned.insert({p.id, p.head->order_id});
  people::plan_path(map_of(run), w.rng, p, Pos::from_saved(p.pos), to, kind, mode, w.faults.gm2);
}

// The route's flag word bits handed to path planning.
std::uint8_t path_kind(const Person& p) { return (people::order_flags(*p.head) >> 7) & 1; }
// Bit 2 of the flag word, next to bit 7 for the kind: flags 0x84 give kind 1 and mode 1.
std::uint8_t path_mode(const Person& p) { return (people::order_flags(*p.head) >> 2) & 1; }

// The head goal, or the head of a compound head goal's list.
const Goal* head_through_compound(const Person& p) {
  if (p.goals.empty()) return nullptr;
  const Goal& h = p.goals.front();
  if (h.kind() != world::goals::kind::COMPOUND) return &h;
  return h.sub.empty() ? nullptr : &h.sub.front();
}

// No goal, or a goal of another kind, counts as not yet in the car, so somebody still walking up
// holds the others back.
bool in_car_past_getting_in(const Goal* g) {
  return g && g->kind() == world::goals::kind::CAR && g->u8(CAR_PHASE) != GETTING_IN;
}

// Loads copies of the live members. They are a snapshot for reading; changes to them would not
// reach the world without a store.
std::vector<Person> squad_of(const World& w, const PeopleRun& run, ObjId id) {
  std::vector<Person> out;
  for (ObjId m : w.obj(id).child_list(world::link_names::HOODS))
    if (live(w, m))
      if (auto ps = run.load(w, m)) out.push_back(std::move(*ps));
  return out;
}

// A route partner who is still getting in holds the start back.
bool partner_blocks(const Person& p, const World& w, const PeopleRun& run) {
  if (!p.head || p.head->order_type != MODE_PARTNER) return false;
  auto l = world::person_links::route_target_link(w.obj(p.id));
  auto to = l ? l->to() : std::nullopt;
  // A partner who is gone, or a link to oneself, does not block. Beyond that, only a partner with
  // a route and the PARTNER_WAITS flag can.
  if (!to || !live(w, *to) || *to == p.id) return false;
  auto partner = run.load(w, *to);
  if (!partner || (partner->flags64 & PARTNER_WAITS) == 0 || !partner->head) return false;
  return !in_car_past_getting_in(partner->goals.empty() ? nullptr : &partner->goals.front());
}

}  // namespace

std::uint8_t street_kind_at(const world::map::Map& m, const Pos& pos) {
  const world::map::Tile* t = map::path::tile_at(m, pos);
  if (!t) return 54;
  return t->kind == 0 ? t->street_kind : 41;
}

bool rides_as_passenger(const Person& p) { return p.head && (p.head->f_49 & 0x80) != 0; }

void hood_vehicle_tick(Person& p, World& w, PeopleRun& run) {
  if (p.goals.empty()) {
    people::hood_goals::start_goal(p, w, run);
    return;
  }
  Goal& g = p.goals.front();
  const auto car = car_of(g);
  const std::uint8_t seat = g.u8(CAR_SEAT);
  switch (g.u8(CAR_PHASE)) {
    case GETTING_IN:
      if (!car) return;
      // A closed door is asked for again on every tick until it is open; the phase does not move
      // before that.
      if (!seat_ready(w, *car, seat)) {
        law::patrol::car_doors::request(w, *car, seat);
        return;
      }
      // The phase is set before park, so the stored person is already riding.
      g.set_u8(CAR_PHASE, RIDING);
      park(p, w, run);
      return;
    case RIDING: {
      p.tick_counter = static_cast<std::uint8_t>(p.tick_counter + 1);
      // The look falls on counts 0, 32, 64 and the messages on 8, 24, 40, so the two never share a
      // tick. The counter wraps at 256, a multiple of both periods, which keeps the rhythm even.
      if (p.tick_counter % 32 == 0) hood_goals::prune_and_look(p, w, run);
      if (p.tick_counter % 16 == 8) people::messages::deliver_pending(p, w, run);
      // Only a dock group is moved during the ride, and it follows its leader's linked car, not
      // the one in its own goal.
      if (w.obj(p.id).cls != Class::DockGroup) return;
      auto leader = world::person_links::squad_leader_link(w.obj(p.id));
      auto to = leader ? leader->to() : std::nullopt;
      if (!to || !live(w, *to)) return;
      if (auto group_car = linked_car(w, *to)) follow(p, w, *group_car);
      return;
    }
    case GETTING_OUT:
      if (!car) return;
      if (!seat_ready(w, *car, seat)) {
        law::patrol::car_doors::request(w, *car, seat);
        return;
      }
      place_at_door(p, w, map_of(run), *car, seat);
      back_on_street(p, w, run);
      // No goal is started here. If the list is now empty, the next tick does that at the top.
      pop(p);
      return;
    default:
      pop(p);
      people::hood_goals::start_goal(p, w, run);
  }
}

void hoodbase_vehicle_tick(Person& p, World& w, PeopleRun& run) {
  // An empty goal list counts as phase 0 and ends in the default branch, where pop does nothing
  // and the engine starts a goal. This person waits for no door and can change phase without a
  // car.
  const std::uint8_t phase = p.goals.empty() ? 0 : p.goals.front().u8(CAR_PHASE);
  switch (phase) {
    case GETTING_IN:
      p.goals.front().set_u8(CAR_PHASE, RIDING);
      park(p, w, run);
      return;
    case RIDING:
      p.tick_counter = static_cast<std::uint8_t>(p.tick_counter + 1);
      if (p.tick_counter % 16 == 8) people::messages::deliver_pending(p, w, run);
      return;
    case GETTING_OUT: {
      const auto car = car_of(p.goals.front());
      // Status 3 or a missing car leaves the old position; either way the person returns to the
      // map and the goal ends.
      if (car && live(w, *car) && w.obj(*car).data.entity() && world::life_state(p) != STAYS_IN_PLACE) {
        follow(p, w, *car);
        p.street_kind = street_kind_at(map_of(run), Pos::from_saved(p.pos));
      }
      back_on_street(p, w, run);
      pop(p);
      return;
    }
    default:
      pop(p);
      engine_start(p, w, run);
  }
}

void civilian_vehicle_tick(Person& p, World& w, PeopleRun& run) {
  if (p.goals.empty()) return;
  Goal& g = p.goals.front();
  const auto car = car_of(g);
  switch (g.u8(CAR_PHASE)) {
    case GETTING_IN:
      // The phase skips riding, so the next tick lets the person out again.
      park(p, w, run);
      if (run.stubs) run.stubs->hit(CIVILIAN_NOTE);
      g.set_u8(CAR_PHASE, GETTING_OUT);
      return;
    case RIDING:
      if (car) follow(p, w, *car);
      return;
    case GETTING_OUT: {
      if (car) follow(p, w, *car);
      back_on_street(p, w, run);
      if (car && live(w, *car)) vehicles::car_riders::remove_passenger(w, *car, p.id);
      // Copied before the pop, because g refers to the goal that pop removes.
      const Pos dest = Pos::from_saved(g.pos(CAR_DEST));
      pop(p);
      if (p.head) {
        // The ride's destination becomes the route's own, so the rest of the way is walked. Flag
        // 0x80 is the bit path_kind reads, in step with the kind 1 passed to plan_walk.
        world::destination(*p.head) = dest.to_saved();
        p.head->order_type = 0;
        people::set_order_flags(*p.head, people::order_flags(*p.head) | 0x80);
        plan_walk(p, w, run, dest, 1, path_mode(p));
      }
      engine_start(p, w, run);
      return;
    }
    default:
      pop(p);
      engine_start(p, w, run);
  }
}

void gangster_vehicle_tick(Person& p, World& w, PeopleRun& run) {
  if (p.goals.empty()) return;
  const auto car = linked_car(w, p.id);
  const std::vector<Person> squad = squad_of(w, run, p.id);
  Goal& g = p.goals.front();
  const std::uint8_t seat = g.u8(CAR_SEAT);
  switch (g.u8(CAR_PHASE)) {
    case GETTING_IN: {
      if (!car) return;
      bool ready = seat_ready(w, *car, seat);
      // The request follows the test, so a door opened by it counts from the next tick on. It is
      // repeated even while the squad is what holds things up.
      law::patrol::car_doors::request(w, *car, seat);
      // Everybody in the squad must be past getting in. With three hoods of whom one is still in
      // phase 1, the gangster stays on the street; with no squad only the door and the partner
      // count.
      for (const Person& m : squad) ready = ready && in_car_past_getting_in(head_through_compound(m));
      if (!ready || partner_blocks(p, w, run)) return;
      park(p, w, run);
      g.set_u8(CAR_PHASE, RIDING);
      // Only the driver shuts the doors, joins the car's riders and sends it off; a passenger just
      // leaves the street.
      if (!rides_as_passenger(p)) {
        law::patrol::car_doors::close_all(w, *car);
        vehicles::car_riders::add_passenger(w, *car, p.id);
        // go_to_world works on this variable, and the result is written back to the goal, since
        // getting out plans the walk from that field.
        Pos dest = Pos::from_saved(g.pos(CAR_DEST));
        law::police_car::go_to_world(w, map_of(run), *car, dest);
        g.set_pos(CAR_DEST, dest.to_saved());
      }
      return;
    }
    case RIDING:
      // The ordinary tick runs first and the car's position is taken last, so the person ends the
      // tick where the car is.
      people::hood_tick(p, w, run);
      if (!car) return;
      if (!rides_as_passenger(p)) law::patrol::car_doors::close_all(w, *car);
      follow(p, w, *car);
      return;
    case GETTING_OUT: {
      if (!car) return;
      bool waits = !seat_ready(w, *car, seat);
      // The squad leaves first: a member whose goal is still the in-vehicle one, in whatever
      // phase, keeps the gangster inside.
      for (const Person& m : squad) {
        const Goal* h = head_through_compound(m);
        waits = waits || (h && h->kind() == world::goals::kind::CAR);
      }
      if (waits) {
        law::patrol::car_doors::request(w, *car, seat);
        return;
      }
      place_at_door(p, w, map_of(run), *car, seat);
      back_on_street(p, w, run);
      vehicles::car_riders::remove_passenger(w, *car, p.id);
      const Pos dest = Pos::from_saved(g.pos(CAR_DEST));
      pop(p);
      if (p.head) {
        const Pos target = Pos::from_saved(world::destination(*p.head));
        const Pos here = Pos::from_saved(p.pos);
        // Far means more than 575 on either axis: 575 on both is near, 576 on one is far.
        const bool far = std::abs(world::fine_dx(here, target)) > 575 ||
                         std::abs(world::fine_dy(here, target)) > 575;
        // A far-walk order that already has a compound goal next keeps that walk. In the other
        // cases a new path to the ride's destination is planned.
        const bool keeps_walk = p.head->order_type == MODE_FAR_WALK && !p.goals.empty() &&
                                p.goals.front().kind() == world::goals::kind::COMPOUND && far;
        if (!keeps_walk) plan_walk(p, w, run, dest, path_kind(p), path_mode(p));
      }
      law::patrol::car_doors::close_all(w, *car);
      // Comes after the planning, so the squad gets the order as it stands after the ride.
      orders::gangster_orders::copy_order_to_squad(p, w, run);
      return;
    }
    default:
      pop(p);
      people::hood_goals::start_goal(p, w, run);
  }
}

}  // namespace sim::people::hood_goals
