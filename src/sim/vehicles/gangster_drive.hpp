#pragma once
// A gangster and his squad sent somewhere by car: they walk to its doors
// and board it, or, once they sit in it, the car is sent on to the target.
#include <optional>

#include "sim/world/pos.hpp"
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

namespace sim::vehicles::gangster_drive {

// The person's car: the object his link "+0x154" points at.
std::optional<world::object::ObjId> car(const world::World& world, world::object::ObjId person);
// Replaces the person's goals by a walk to a door of the car and the car
// goal; only the first walk of one drive (`marked` still clear) is marked.
void board(world::Person& person, world::World& world, people::PeopleRun& run, std::optional<world::object::ObjId> car,
           const world::Pos& target, const world::Pos& door_side, bool& marked);
void drive(world::Person& person, world::World& world, people::PeopleRun& run, world::Pos target);

}  // namespace sim::vehicles::gangster_drive
