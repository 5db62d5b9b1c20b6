/*
 * Hands the name of the passenger lookup to base::not_built, with no list returned here.
 */
#include "sim/car_riders.hpp"

#include "base/fatal.hpp"

namespace sim::car_riders {

std::vector<world::object::ObjId> passengers(const world::World&, world::object::ObjId) {
  base::not_built("sim::car_riders::passengers");
}

}  // namespace sim::car_riders
