/*
 * Hands the name of the rider delivery to base::not_built; neither argument is read.
 */
#include "sim/car_riders/deliver_out.hpp"

#include "base/fatal.hpp"

namespace sim::car_riders {

void deliver_out(world::World&, tick::run::TickState&) { base::not_built("sim::car_riders::deliver_out"); }

}  // namespace sim::car_riders
