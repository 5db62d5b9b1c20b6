#pragma once
// The people of the police force.
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::law::police_week {

// The chief's squads with their members, then his pool; empty without a chief.
std::vector<world::object::ObjId> force_people(const world::World& world);

}  // namespace sim::law::police_week
