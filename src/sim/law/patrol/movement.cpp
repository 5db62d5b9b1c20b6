/*
 * Moves a squad towards its order's target and in and out of the boss's car. goto_step gathers the
 * squad, calls go, gathers it again and marks the order done; go chooses between a walk and drive.
 * drive gives everyone a walk to the door with a vehicle goal behind it, board_wait starts the
 * ride once all are in, and leave_car puts them back on the map. The waiting steps do not block:
 * they return and have to be called again until doors and members are ready.
 */
#include "sim/law/patrol/movement.hpp"

#include <algorithm>
#include <iterator>

#include "sim/combat/arrest_marker.hpp"
#include "sim/combat/arrest_marker/spot.hpp"
#include "sim/law/force_links.hpp"
#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/officer/links.hpp"
#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/law/police_car/go_to_world.hpp"
#include "sim/map/spot.hpp"
#include "sim/people/civilian.hpp"
#include "sim/vehicles/car_riders.hpp"
#include "sim/world/life_state.hpp"
#include "sim/world/map.hpp"
#include "sim/world/person_route.hpp"
#include "sim/law/patrol/boss.hpp"
#include "sim/law/patrol/officer/push_stop.hpp"
#include "sim/law/patrol/officer/start_goal.hpp"
#include "sim/law/patrol/orders.hpp"
#include "sim/law/patrol/points.hpp"
#include "sim/law/patrol/squad.hpp"
#include "sim/world/route_fields.hpp"
#include "sim/world/world.hpp"
#include "sim/people/services.hpp"

namespace sim::law::patrol::squad {

namespace {

namespace kind = world::goals::kind;

constexpr std::uint8_t ESCORTED = 4;  // a member on this order kind is not waited for

// A member ready for the next move: a watch, or a stand waiting for the
// squad (also as the first goal of a tail).
bool waits(const world::goals::GoalList& goals) {
  if (goals.empty()) return false;
  const auto& g = goals.front();
  if (g.kind() == kind::WATCH) return true;
  // A stand with byte 10 at 0 is an ordinary stop and holds the squad back, as does an empty list.
  if (g.kind() == kind::STAND) return g.u8(10) != 0;
  if (g.kind() == kind::COMPOUND)
    return !g.sub.empty() && g.sub.front().kind() == kind::STAND && g.sub.front().u8(10) != 0;
  return false;
}

void push_wait(world::Person& boss, world::World& w, people::PeopleRun& run) {
  officer::push_stop(boss.goals, 1, 0);
  officer::start_goal(boss, w, run);
}

}  // namespace

// Reads each member's head and goals only, in place where they are live,
// else into one list kept between calls.
bool squad_ready(const world::World& w, world::object::ObjId boss) {
  thread_local world::goals::GoalList scratch;
  for (const auto id : w.obj(boss).child_list(world::link_names::MEMBERS)) {
    const world::goals::GoalList* goals = nullptr;
    // `goals` may point into the scratch list, which the next view_route reuses, so each member is
    // judged before the next is read.
    const auto* head = world::view_route(w, id, scratch, goals);
    if (!head || head->order_type == ESCORTED) continue;
    if (!waits(*goals)) return false;
  }
  return true;
}

void wait_for_squad(world::Person& boss, world::World& w, people::PeopleRun& run) { push_wait(boss, w, run); }

void goto_step(world::Person& boss, world::World& w, people::PeopleRun& run) {
  if (done(boss)) return next_order(boss, w, run);
  switch (phase(boss)) {
    case 0:
      if (!squad_ready(w, boss.id)) return push_wait(boss, w, run);
      // Set before go, which copies the order to the squad, so that the members do not copy phase
      // 0.
      set_phase(boss, 1);
      return go(boss, w, run);
    case 1:
      if (!squad_ready(w, boss.id)) return push_wait(boss, w, run);
      return set_done(boss);
    default: return;
  }
}

void go(world::Person& boss, world::World& w, people::PeopleRun& run) {
  const world::Pos to = target(boss);
  const world::Pos from = world::Pos::from_saved(boss.pos);
  std::optional<world::object::ObjId> car;
  std::optional<world::Pos> car_at;
  if (const auto cars = w.obj(boss.id).child_list(world::link_names::VEHICLE); !cars.empty() && cars.front() < w.objects.size()) {
    car = cars.front();
    if (const auto* v = w.obj(*car).data.vehicle()) car_at = world::Pos::from_saved(v->base.pos);
  }
  if (run.tables.map && car && point::drives(*run.tables.map, from, car_at, to)) return drive(boss, w, run, *car, to);
  // Bits 7 and 2 of the flags steer the planner: 0x84 passes 1 for both.
  const std::uint16_t f = boss.head ? flags(*boss.head) : 0;
  if (run.tables.map)
    people::plan_path(*run.tables.map, w.rng, boss, from, to, (f >> 7) & 1, (f >> 2) & 1, w.faults.gm2);
  copy_order_to_squad(boss, w, run);
  officer::start_goal(boss, w, run);
}

namespace {

constexpr std::uint8_t BOARDING = 1, RIDING = 2, LEAVING = 3;
constexpr std::uint8_t HELD = world::life::RETIRED;  // a retired person stays where he is
constexpr world::Pos NONE{-1, -1, 48, 48};

// The head goal, or the first goal of a tail head's list; none for an
// empty queue or an empty tail.
world::goals::Goal* head_of(world::Person& p) {
  if (p.goals.empty()) return nullptr;
  auto& l = world::goals::drive_list(p.goals);
  return l.empty() ? nullptr : &l.front();
}

bool riding_or_leaving(world::Person& p) {
  const auto* h = head_of(p);
  return h && h->kind() == kind::CAR && h->u8(12) != BOARDING;
}

std::optional<world::object::ObjId> first_car(const world::World& w, world::object::ObjId boss) {
  const auto cars = w.obj(boss).child_list(world::link_names::VEHICLE);
  if (cars.empty() || cars.front() >= w.objects.size()) return std::nullopt;
  return cars.front();
}

// Plans the person's walk into the list (his queue or a tail goal's list).
void plan_into(world::Person& p, world::World& w, people::PeopleRun& run, world::goals::GoalList& list,
               const world::Pos& to) {
  if (!run.tables.map) return;
  if (&list == &p.goals) {
    people::plan_path(*run.tables.map, w.rng, p, world::Pos::from_saved(p.pos), to, 0, 0, w.faults.gm2);
    return;
  }
  // plan_path works on p.goals, so the tail's list stands in for the queue while the walk is
  // planned and then goes back into the front goal. `list` must therefore be p.goals or the front
  // goal's own list.
  world::goals::GoalList top = std::move(p.goals);
  p.goals = std::move(list);
  people::plan_path(*run.tables.map, w.rng, p, world::Pos::from_saved(p.pos), to, 0, 0, w.faults.gm2);
  world::goals::GoalList sub = std::move(p.goals);
  p.goals = std::move(top);
  p.goals.front().sub = std::move(sub);
}

// Moves a person who is not held to the position, with its ground byte.
void stand_at(world::Person& p, people::PeopleRun& run, const world::Pos& at) {
  if (world::life_state(p) == HELD || !run.tables.map) return;
  people::civilian_set_pos(p, *run.tables.map, at);
}

}  // namespace

void drive(world::Person& boss, world::World& w, people::PeopleRun& run, world::object::ObjId car,
           const world::Pos& to) {
  // A riding squad only needs its car sent on. One that is getting out falls through and boards
  // anew.
  if (boss.head && riding_or_leaving(boss) && head_of(boss)->u8(12) != LEAVING) {
    if (!run.tables.map) return;
    world::Pos at = to;
    police_car::go_to_world(w, *run.tables.map, car, at);
    return;
  }
  // Shared by all the board calls below, so at most one person in the squad gets the mark.
  bool marked = false;
  const world::Pos dest = boss.head ? target(boss) : NONE;
  const world::Pos from = world::Pos::from_saved(boss.pos);
  board(boss, w, run, car, dest, from, marked);
  officer::start_goal(boss, w, run);
  for (const auto id : members(w, boss.id)) {
    auto m = run.load(w, id);
    if (!m) continue;
    // car_arrived looks for vehicle goals only in people with an order, so a member needs at least
    // a blank one.
    if (!m->head) m->head = officer::blank_order(run);
    board(*m, w, run, car, dest, from, marked);
    officer::start_goal(*m, w, run);
    run.store(w, *m);
  }
}

void board(world::Person& p, world::World& w, people::PeopleRun& run, world::object::ObjId car,
           const world::Pos& dest, const world::Pos& reference, bool& marked) {
  // The door is chosen from the reference point, which drive sets to the boss's position for
  // everyone, not from each walker's own.
  const std::uint8_t door = car_doors::pick_door(w, car, reference);
  world::goals::Goal g = world::goals::Goal::make(kind::CAR);
  // Stored as id plus one, so car 41 becomes 42.
  g.set_u32(8, car + 1);
  g.set_pos(16, dest.to_saved());
  g.set_u8(22, door);
  const world::Pos at =
      car_doors::door_pos(w, car, door).value_or(world::Pos::from_saved(p.pos));
  const bool tail = !p.goals.empty() && p.goals.front().kind() == kind::COMPOUND;
  auto& list = tail ? p.goals.front().sub : p.goals;
  // The old goals go, but when the front goal is a tail only its inner list is replaced and the
  // rest of the queue stays.
  list.clear();
  list.push_front(std::move(g));
  plan_into(p, w, run, list, at);
  // Looked up again because plan_into may have rebuilt the tail's list.
  auto& now = tail ? p.goals.front().sub : p.goals;
  if (marked) return;
  const auto it = std::find_if(now.begin(), now.end(), [](const auto& x) { return x.kind() == kind::CAR; });
  // With the vehicle goal first there was no walk, so the mark is left to the next boarder.
  if (it == now.end() || it == now.begin()) return;
  std::prev(it)->raw[4] |= 1;
  marked = true;
}

void board_wait(world::Person& boss, world::World& w, people::PeopleRun& run, std::uint8_t door) {
  const auto car = first_car(w, boss.id);
  if (!car) return;
  // The door's state is read before the request, so the ride needs a call that already finds it
  // open.
  bool aboard = car_doors::door_open(w, *car, door);
  car_doors::request(w, *car, door);
  for (const auto id : members(w, boss.id))
    if (auto m = run.load(w, id); m && !riding_or_leaving(*m)) aboard = false;
  const auto prisoner = force_links::live_target_of(w, boss.id, boss.kind == 0x14);
  // Only a prisoner with an order is waited for.
  if (prisoner)
    if (auto pr = run.load(w, *prisoner); pr && pr->head && !riding_or_leaving(*pr)) return;
  if (!aboard) return;
  car_doors::close_all(w, *car);
  // From here the boss is off the map and travels as a passenger; leave_car undoes this with
  // place_on_map and remove_passenger.
  w.unlink_from_map(boss.id);
  if (auto* h = head_of(boss)) h->set_u8(12, RIDING);
  vehicles::car_riders::add_passenger(w, *car, boss.id);
  go_to_goal(w, run, boss, *car, true);
}

void go_to_goal(world::World& w, people::PeopleRun& run, world::Person& p, world::object::ObjId car, bool in_tail) {
  if (p.goals.empty() || !run.tables.map) return;
  world::goals::Goal* g = &p.goals.front();
  if (in_tail && g->kind() == kind::COMPOUND) {
    if (g->sub.empty()) return;
    g = &g->sub.front();
  }
  // The vehicle goal keeps its destination at offset 16, where board put it. The adjusted one is
  // written back because leave_car later plans the walk to it.
  world::Pos at = world::Pos::from_saved(g->pos(16));
  police_car::go_to_world(w, *run.tables.map, car, at);
  g->set_pos(16, at.to_saved());
}

void leave_car(world::Person& boss, world::World& w, people::PeopleRun& run, const world::goals::Goal& goal) {
  const world::goals::Goal vehicle = goal;  // the head goal it may name goes below
  const auto car = first_car(w, boss.id);
  if (!car) return;
  const std::uint8_t door = vehicle.u8(22);
  // The boss gets out last: the door has to be open and no member may still have a vehicle goal in
  // front. Until then each call asks for the door and returns.
  bool out = car_doors::door_open(w, *car, door);
  for (const auto id : members(w, boss.id))
    if (auto m = run.load(w, id); m && head_of(*m) && head_of(*m)->kind() == kind::CAR) out = false;
  if (!out) {
    car_doors::request(w, *car, door);
    return;
  }
  const auto at = car_doors::door_pos(w, *car, door);
  if (!at) {
    w.place_on_map(boss.id);
  } else if (boss.kind == 0x14) {
    stand_at(boss, run, *at);
    w.place_on_map(boss.id);
  } else {
    const auto ms = members(w, boss.id);
    std::optional<combat::arrest_marker::Spot> spot;
    const std::int16_t x = at->x, y = at->y;
    const auto* tile = run.tables.map ? run.tables.map->tile(x, y) : nullptr;
    // On a tile of kind 1 to 11 all stand at the door position itself; on other tiles, or with
    // none, the squad spreads out over searched spots.
    const bool building = tile && tile->kind >= 1 && tile->kind <= 11;
    if (!building) {
      spot.emplace();
      // Drawn only in this branch, so moving the draw would shift later results of the shared
      // generator. The low two bits give 0 to 3: 7 gives 3.
      const std::uint32_t r = w.rng.next();
      spot->reset(*at, static_cast<std::int32_t>(r & 3), w.rng);
    }
    const auto next = [&]() -> world::Pos {
      if (!spot || !run.tables.map) return *at;
      return map::spot::next_spot(*spot, *run.tables.map, w.rng);
    };
    stand_at(boss, run, next());
    // Stored first because place_on_map is given only an id and so cannot see this copy.
    run.store(w, boss);
    w.place_on_map(boss.id);
    for (const auto id : ms) {
      auto m = run.load(w, id);
      if (!m) continue;
      // Taken even for a retired member, who then stays put, so a searched spot is used up for him
      // too.
      const world::Pos pos = next();
      const bool moves = world::life_state(*m) != HELD;
      stand_at(*m, run, pos);
      run.store(w, *m);
      if (moves) w.place_on_map(id);
    }
  }
  vehicles::car_riders::remove_passenger(w, *car, boss.id);
  if (!boss.goals.empty()) boss.goals.pop_front();
  // If the next goal is no tail, the boss walks on from the door to the vehicle goal's
  // destination, read from the copy because the goal itself was just removed.
  if (boss.head && (boss.goals.empty() || boss.goals.front().kind() != kind::COMPOUND) && run.tables.map) {
    const std::uint16_t f = flags(*boss.head);
    people::plan_path(*run.tables.map, w.rng, boss, world::Pos::from_saved(boss.pos),
                                 world::Pos::from_saved(vehicle.pos(16)), (f >> 7) & 1, (f >> 2) & 1, w.faults.gm2);
  }
  car_doors::close_all(w, *car);
  copy_order_to_squad(boss, w, run);
  officer::start_goal(boss, w, run);
}

}  // namespace sim::law::patrol::squad

namespace sim::law::patrol::squad {

namespace {

// Walks the person to the spot with its order's kind read as 0; the kind
// comes back after the walk is planned unless `keep_zero`.
void walk_to_spot(world::Person& p, world::World& w, people::PeopleRun& run, const world::Pos& spot, bool fbi,
                  bool keep_zero) {
  auto& h = *p.head;
  world::destination(h) = spot.to_saved();
  // Bit 7 goes to the planner: flags of 0x05 become 0x85 for the FBI, and 0x85 becomes 0x05 for
  // police.
  const std::uint16_t f = static_cast<std::uint16_t>(fbi ? flags(h) | 0x80 : flags(h) & ~0x80);
  store_flags(h, f);
  const std::uint8_t kind_was = h.order_type;
  h.order_type = 0;
  if (run.tables.map)
    people::plan_path(*run.tables.map, w.rng, p, world::Pos::from_saved(p.pos), spot, (f >> 7) & 1,
                                 (f >> 2) & 1, w.faults.gm2);
  // A member left at 0 no longer matches ESCORTED, so squad_ready waits for him.
  if (!keep_zero) h.order_type = kind_was;
}

}  // namespace

void board_and_wait(world::Person& boss, world::World& w, people::PeopleRun& run, std::optional<world::object::ObjId> car) {
  // Comes before the marker lookup, so the boss is put aboard even when no marker is found.
  if (car) vehicles::car_riders::add_passenger(w, *car, boss.id);
  std::optional<std::size_t> index;
  if (run.markers)
    if (const auto it = run.markers->person_marker.find(boss.id);
        it != run.markers->person_marker.end() && it->second < run.markers->markers.size())
      index = it->second;
  if (!index) {
    if (run.stubs) run.stubs->hit(NOTE_ESCORT_NO_MARKER);
    return;
  }
  // The search runs on a copy, each next_spot moving it along, and the copy is written back below
  // so that a later search continues from there.
  combat::arrest_marker::Spot spot = run.markers->markers[*index].spot;
  const bool fbi = boss.kind == 0x14;
  const auto next = [&] {
    return run.tables.map ? map::spot::next_spot(spot, *run.tables.map, w.rng) : spot.pos;
  };
  // The boss's spot is drawn first, then the members' in list order; a loaded member without an
  // order uses one up as well.
  const world::Pos own = next();
  if (boss.head) walk_to_spot(boss, w, run, own, fbi, false);
  for (const auto id : members(w, boss.id)) {
    auto m = run.load(w, id);
    if (!m) continue;
    const world::Pos at = next();
    if (!m->head) continue;
    walk_to_spot(*m, w, run, at, fbi, true);
    officer::start_goal(*m, w, run);
    run.store(w, *m);
  }
  run.markers->markers[*index].spot = spot;
  officer::start_goal(boss, w, run);
}

}  // namespace sim::law::patrol::squad
