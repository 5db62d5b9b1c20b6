#include "sim/patrol/cars.hpp"

#include "base/fatal.hpp"

namespace sim::patrol {

std::vector<world::object::ObjId> patrol_cars(world::World&) { base::not_built("sim::patrol::patrol_cars"); }

}  // namespace sim::patrol
