#pragma once
// The order step machine of a squad gangster.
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

namespace sim::orders::order_steps {

// One step of the order of a gangster with no goals.
void step(world::Person& person, world::World& world, people::PeopleRun& run);
// Whether the gangster's squad is ready to move on.
bool squad_ready(const world::World& world, world::object::ObjId person);

}  // namespace sim::orders::order_steps
