#pragma once
// The explore step: the squad goes round the buildings of its area and
// learns them and their controllers.
#include <cstdint>

#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::orders::explore {

void explore_step(world::Person& person, world::World& world, people::PeopleRun& run);
// Marks a squad leader or gang controller (record types 0x1C, 0x1E) as seen by gang slot g.
void mark_controller(world::Person& person, world::World& world, bool is_object, world::object::ObjId controller,
                     std::uint8_t g);
// A stealthy explorer standing at the centre building's spot learns it.
void big_building(world::Person& person, world::World& world, std::uint8_t g);

}  // namespace sim::orders::explore
