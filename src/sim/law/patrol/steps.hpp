#pragma once
// The steps of tailing officers.
#include <cstdint>
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
struct Person;
}  // namespace sim::world
namespace sim::people {
struct PeopleRun;
}

namespace sim::law::patrol::steps {

// Whether the target is visible near a tailing officer.
bool find_near(world::Person& person, world::World& world, people::PeopleRun& run, world::object::ObjId target);

}  // namespace sim::law::patrol::steps
