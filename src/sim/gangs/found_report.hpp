#pragma once
// The person-found entry of the local player's report.
#include "sim/world/fwd.hpp"
#include "sim/world/object.hpp"

namespace sim::gangs::found_report {

// Appends a person-found entry for the person to the local player's report.
void add_found_report(world::World& world, world::object::ObjId person);

}  // namespace sim::gangs::found_report
