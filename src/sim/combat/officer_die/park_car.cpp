#include "sim/tick/officer_die/park_car.hpp"

#include "base/fatal.hpp"

namespace sim::tick::officer_die {

void park_car(world::World&, world::object::ObjId) { base::not_built("sim::tick::officer_die::park_car"); }

}  // namespace sim::tick::officer_die
