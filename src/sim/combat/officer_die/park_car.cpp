/*
 * Passes its own qualified name to base::not_built and uses neither argument.
 */
#include "sim/combat/officer_die/park_car.hpp"

#include "base/fatal.hpp"

namespace sim::combat::officer_die {

void park_car(world::World&, world::object::ObjId) { base::not_built("sim::combat::officer_die::park_car"); }

}  // namespace sim::combat::officer_die
