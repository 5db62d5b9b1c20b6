#pragma once
// What a tailing officer sees of his target.
#include "sim/world/object.hpp"
#include "sim/world/pos.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::law::patrol::officer {

// Whether the officer can see the person at the position.
bool can_see(world::World& world, people::PeopleRun& run, const world::Pos& at, world::object::ObjId person);

}  // namespace sim::law::patrol::officer
