/*
 * lieutenant_tick hands its qualified name to base::not_built and reads no argument.
 */
#include "sim/tick/people/squads.hpp"

#include "base/fatal.hpp"

namespace sim::tick::people {

void lieutenant_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::lieutenant_tick"); }

}  // namespace sim::tick::people
