#pragma once
// The ticks of groups and their members and of place walkers.
#include <optional>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::tick::people {
struct Person;
struct PeopleRun;
}  // namespace sim::tick::people

namespace sim::tick::groups {

// A group member; `group` the object its "+0x70" link names.
void person19_tick(people::Person& p, world::World& w, people::PeopleRun& run,
                   std::optional<world::object::ObjId> group);
void group23_tick(people::Person& p, world::World& w, people::PeopleRun& run);
void walker24_tick(people::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::tick::groups
