/*
 * Four tick functions, each handing its own qualified name to base::not_built without reading the
 * world, the object or person, or the run it is given.
 */
#include "sim/tick/people/tick_object.hpp"

#include "base/fatal.hpp"

namespace sim::tick::people {

void tick_object(world::World&, world::object::ObjId, PeopleRun&) { base::not_built("sim::tick::people::tick_object"); }
void hood_tick(Person&, world::World&, PeopleRun&) { base::not_built("sim::tick::people::hood_tick"); }
void actor_tick(world::World&, world::object::ObjId, PeopleRun&) { base::not_built("sim::tick::people::actor_tick"); }
void gang_tick(world::World&, world::object::ObjId, PeopleRun&) { base::not_built("sim::tick::people::gang_tick"); }

}  // namespace sim::tick::people
