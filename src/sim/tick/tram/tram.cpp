/*
 * Both halves of the tram step go straight to base::not_built, without reading the world or tick.
 */
#include "sim/tick/tram/tram.hpp"

#include "base/fatal.hpp"

namespace sim::tick::tram {

bool pre(world::World&, world::object::ObjId, run::TickState&) { base::not_built("sim::tick::tram::pre"); }
void post(world::World&, world::object::ObjId, run::TickState&) { base::not_built("sim::tick::tram::post"); }

}  // namespace sim::tick::tram
