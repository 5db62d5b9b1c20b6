#pragma once
// The objects that one object links under a name, in link order.
#include <string_view>
#include <vector>

#include "sim/world/world.hpp"

namespace sim::law::court_week {

// Targets of the object's resolved links of that name, ordered by the first
// number of their place (stable).
std::vector<world::ObjId> linked(const world::World& w, world::ObjId id, std::string_view field);

}  // namespace sim::law::court_week
