/*
 * Gets a squad out of its car by pulling the car goals out of nested goal lists. The leader's list
 * decides: when leave_goal refuses, nothing else happens; otherwise the car is parked first and
 * the members' lists follow. Both list functions remove the goal through take and share one
 * `marked` flag, so the note at the end is made at most once per call.
 */
#include "sim/vehicles/leave_car.hpp"

#include <algorithm>

#include "base/fatal.hpp"
#include "sim/vehicles/park_car.hpp"
#include "sim/people/people_run.hpp"
#include "sim/world/person.hpp"
#include "sim/people/stubs.hpp"
#include "sim/world/world.hpp"

namespace sim::vehicles::leave_car {

namespace {

using world::goals::Goal;
using world::goals::GoalList;
namespace kind = world::goals::kind;

constexpr std::string_view NOT_FIRST = "Gangster_leave_car: car goal not first in a tail sub list (original corrupts the list)";
constexpr std::string_view NO_GOAL = "Gangster_leave_car: squad member without a goal (original reads a NULL goal)";
constexpr std::size_t STATE = 0x0C, CAR = 0x08;

std::optional<std::size_t> car_goal(const GoalList& list) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].kind() == kind::CAR) return i;
  return std::nullopt;
}

}  // namespace

std::string_view squad_list(world::object::Class c) {
  return c == world::object::Class::PoliceSquad || c == world::object::Class::FbiLeader ? world::link_names::MEMBERS : world::link_names::HOODS;
}

// An index past the nested list is fatal. With nested goals A, B, car and i = 2, A is dropped, the
// car goal moves to index 1 and is taken from there, and B is left.
Goal take(Goal& compound, std::size_t i, bool& marked) {
  auto& sub = compound.sub;
  if (i >= sub.size()) base::fatal("car goal");
  if (i == 0) {
    Goal g = std::move(sub.front());
    sub.pop_front();
    return g;
  }
  marked = true;
  sub.pop_front();
  Goal g = std::move(sub[i - 1]);
  sub.erase(sub.begin() + static_cast<std::ptrdiff_t>(i - 1));
  return g;
}

std::pair<bool, std::uint32_t> leave_goal(GoalList& list, bool& marked) {
  if (list.empty()) return {false, 0};
  Goal& h = list.front();
  if (h.kind() == kind::COMPOUND && !h.sub.empty()) {
    const auto i = car_goal(h.sub);
    // State 1 is tested before take, so a refusal leaves the leader's list untouched.
    if (!i || h.sub[*i].u8(STATE) == 1) return {false, 0};
    Goal g = take(h, *i, marked);
    // Read before the goal is moved into the list.
    const std::uint32_t car = g.u32(CAR);
    list.push_front(std::move(g));
    return {true, car};
  }
  if (h.kind() == kind::CAR && h.u8(STATE) != 1) return {true, h.u32(CAR)};
  return {false, 0};
}

void member_leave(GoalList& list, bool& marked) {
  if (list.empty()) return;
  Goal& h = list.front();
  if (h.kind() != kind::COMPOUND || h.sub.empty()) return;
  const auto i = car_goal(h.sub);
  if (!i) return;
  Goal g = take(h, *i, marked);
  // Unlike the leader's case, the goal is already out when its state is tested: a member's car
  // goal in state 1 is dropped, others go to the front.
  if (g.u8(STATE) != 1) list.push_front(std::move(g));
}

bool leave_car(world::Person& leader, world::World& world, people::PeopleRun& run) {
  if (leader.goals.empty()) return false;
  bool marked = false;
  const auto [left, car] = leave_goal(leader.goals, marked);
  if (!left) return false;
  // The goal keeps the car id plus one: 8 parks car 7, and 0 parks nothing.
  if (car != 0) park_car::park_car(world, car - 1);
  const auto& obj = world.obj(leader.id);
  // Copied, since storing members writes to the world during the loop.
  const std::vector<world::object::ObjId> squad(obj.child_list(squad_list(obj.data.cls())).begin(),
                                                obj.child_list(squad_list(obj.data.cls())).end());
  for (const auto id : squad) {
    if (id == leader.id) continue;
    auto member = run.load(world, id);
    if (!member) continue;
    if (member->goals.empty()) {
      if (run.stubs) run.stubs->hit(NO_GOAL);
      continue;
    }
    member_leave(member->goals, marked);
    run.store(world, *member);
  }
  if (marked && run.stubs) run.stubs->hit(NOT_FIRST);
  return true;
}

}  // namespace sim::vehicles::leave_car
