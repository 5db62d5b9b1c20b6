#include "sim/law/patrol/cars.hpp"

#include "base/fatal.hpp"

namespace sim::law::patrol {

std::vector<world::object::ObjId> patrol_cars(world::World&) { base::not_built("sim::law::patrol::patrol_cars"); }

}  // namespace sim::law::patrol
