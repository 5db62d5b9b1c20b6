#pragma once
// A squad getting out of its car: the car goal taken out of the leader's
// and the members' goal lists, and the car parked.
#include <cstdint>
#include <utility>

#include "sim/world/goal.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
}  // namespace sim::people

namespace sim::vehicles::leave_car {

// The squad list of a person object: "members" for records of types 0x12
// and 0x14, "hoods" otherwise.
std::string_view squad_list(world::object::Class c);

// Takes the car goal at index i out of a compound goal's nested list; a
// car goal not first costs the nested list's head and sets `marked`.
world::goals::Goal take(world::goals::Goal& compound, std::size_t i, bool& marked);
// (left, car slot + 1) for the leader's list; a car goal found in the
// head's nested list moves to the head of the list.
std::pair<bool, std::uint32_t> leave_goal(world::goals::GoalList& list, bool& marked);
void member_leave(world::goals::GoalList& list, bool& marked);
// Whether the leader got out.
bool leave_car(world::Person& leader, world::World& world, people::PeopleRun& run);

}  // namespace sim::vehicles::leave_car
