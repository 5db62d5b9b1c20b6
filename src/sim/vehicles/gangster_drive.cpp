/*
 * Turns an order to go somewhere by car into goals for a leader and his squad, or into a new
 * destination for the car when the leader already has a suitable car goal in front. In the first
 * case board rewrites one person's goals and plans the walk, start_goal follows, and the same pair
 * is then run for the other squad members. Members are loaded and stored through the run, while
 * the leader is the caller's record and is not stored here.
 */
#include "sim/vehicles/gangster_drive.hpp"

#include <utility>

#include "sim/law/patrol/car_doors.hpp"
#include "sim/law/patrol/car_pick_door.hpp"
#include "sim/law/police_car/go_to_world.hpp"
#include "sim/world/map.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/services.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/world.hpp"
#include "sim/people/hood_goals/hood_goals.hpp"

namespace sim::vehicles::gangster_drive {

namespace {

using world::Pos;
using world::goals::Goal;
namespace kind = world::goals::kind;

constexpr std::string_view NO_CAR = "Gangster_drive: in a car without a car +0x154 (original: NULL Vehicle_go_to)";
constexpr std::string_view CAR_LINK = world::link_names::AT_154;

// The result may refer into `own`, so `own` must outlive its use; it is filled only when the run
// has no map.
const world::map::Map& map_of(const people::PeopleRun& run, const world::World& w, std::optional<world::map::Map>& own) {
  if (run.tables.map) return *run.tables.map;
  own = world::map::Map::from_world(w);
  return *own;
}

std::uint8_t path_kind(const world::Person& p) { return p.head ? (people::order_flags(*p.head) >> 7) & 1 : 0; }
std::uint8_t path_mode(const world::Person& p) { return p.head ? (people::order_flags(*p.head) >> 2) & 1 : 0; }

}  // namespace

std::optional<world::object::ObjId> car(const world::World& w, world::object::ObjId person) {
  const auto* o = w.objects.get(person);
  if (!o) return std::nullopt;
  const auto r = o->link(CAR_LINK);
  return r ? r->to() : std::nullopt;
}

void board(world::Person& p, world::World& w, people::PeopleRun& run, std::optional<world::object::ObjId> car,
           const Pos& target, const Pos& door_side, bool& marked) {
  const std::uint8_t door = car ? law::patrol::car_doors::pick_door(w, *car, door_side) : 0;
  Goal g = Goal::make(kind::CAR);
  // The goal holds the id plus one, so that 0 can mean no car: car 7 is written as 8.
  g.set_u32(0x08, car ? *car + 1 : 0);
  g.set_pos(0x10, target.to_saved());
  g.set_u8(0x16, door);
  const Pos start = Pos::from_saved(p.pos);
  // Without a car or a door position the end stays at the start, and the plan leads from the
  // person's place to itself.
  Pos end = start;
  if (car)
    if (auto d = law::patrol::car_doors::door_pos(w, *car, door)) end = *d;
  // The walk is planned into the list worked on: the person's, or the
  // nested list of a compound head goal.
  const bool nested = !p.goals.empty() && p.goals.front().kind() == kind::COMPOUND;
  world::goals::GoalList& list = world::goals::drive_list(p.goals);
  list.clear();
  list.push_front(std::move(g));
  std::optional<world::map::Map> own;
  const world::map::Map& m = map_of(run, w, own);
  if (nested) {
    // plan_path is given the person, not a list, so the nested list takes the place of p.goals
    // during the call. The two swaps afterwards must run in this order: first the planned list
    // back into the compound goal, then the outer list back into the person.
    world::goals::GoalList outer;
    std::swap(outer, p.goals);
    std::swap(p.goals, outer.front().sub);
    people::plan_path(m, w.rng, p, start, end, path_kind(p), path_mode(p), w.faults.gm2);
    std::swap(p.goals, outer.front().sub);
    std::swap(outer, p.goals);
  } else {
    people::plan_path(m, w.rng, p, start, end, path_kind(p), path_mode(p), w.faults.gm2);
  }
  world::goals::GoalList& after = world::goals::drive_list(p.goals);
  if (!marked && !after.empty() && after.front().kind() != kind::CAR) {
    for (std::size_t i = 1; i < after.size(); ++i)
      if (after[i].kind() == kind::CAR) {
        // For walk, walk, car the second walk gets the bit, being the goal just before the first
        // car goal. A list that starts with the car goal marks nothing and leaves `marked` clear
        // for the next member.
        after[i - 1].raw[4] |= 1;
        marked = true;
        break;
      }
  }
}

void drive(world::Person& p, world::World& w, people::PeopleRun& run, Pos target) {
  const auto c = car(w, p.id);
  if (p.head && !p.goals.empty()) {
    const Goal& h = p.goals.front();
    const Goal* seen = h.kind() == kind::COMPOUND ? (h.sub.empty() ? nullptr : &h.sub.front()) : &h;
    // A car goal whose byte 0x0C is 3 does not count, and the leader boards anew.
    if (seen && seen->kind() == kind::CAR && seen->u8(0x0C) != 3) {
      if (c) {
        std::optional<world::map::Map> own;
        law::police_car::go_to_world(w, map_of(run, w, own), *c, target);
      } else if (run.stubs) {
        run.stubs->hit(NO_CAR);
      }
      return;
    }
  }
  bool marked = false;
  const Pos leader_pos = Pos::from_saved(p.pos);
  // All the squad passes the leader's position, taken before his goals change, as the side from
  // which the door is picked.
  board(p, w, run, c, target, leader_pos, marked);
  people::hood_goals::start_goal(p, w, run);
  const auto& obj = w.obj(p.id);
  const auto list = obj.child_list(world::link_names::HOODS);
  // The ids are copied because the loop hands the world on for changes.
  const std::vector<world::object::ObjId> squad(list.begin(), list.end());
  for (const auto id : squad) {
    if (id == p.id) continue;
    auto member = run.load(w, id);
    if (!member) continue;
    if (!member->head && run.route_counter) {
      // A counter at 5 gives the first member without a head one made from 5 and the next one made
      // from 6.
      member->head = people::fresh_route_head(*run.route_counter);
      ++*run.route_counter;
    }
    board(*member, w, run, c, target, leader_pos, marked);
    people::hood_goals::start_goal(*member, w, run);
    run.store(w, *member);
  }
}

}  // namespace sim::vehicles::gangster_drive
