#pragma once
// A gangster and his squad sent somewhere by car: they walk to its doors
// and board it, or, once they sit in it, the car is sent on to the target.
#include <optional>

#include "sim/map/behaviour/pos.hpp"
#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct Person;
struct PeopleRun;
}  // namespace sim::people

namespace sim::vehicles::gangster_drive {

// The person's car: the object his link "+0x154" points at.
std::optional<world::object::ObjId> car(const world::World& world, world::object::ObjId person);
// Replaces the person's goals by a walk to a door of the car and the car
// goal; only the first walk of one drive (`marked` still clear) is marked.
void board(people::Person& person, world::World& world, people::PeopleRun& run, std::optional<world::object::ObjId> car,
           const map::behaviour::Pos& target, const map::behaviour::Pos& door_side, bool& marked);
void drive(people::Person& person, world::World& world, people::PeopleRun& run, map::behaviour::Pos target);

}  // namespace sim::vehicles::gangster_drive
