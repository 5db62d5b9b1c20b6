#pragma once
// Squad members following their leader's walk.
#include "sim/world/fwd.hpp"

namespace sim::orders::squad {

// Every idle member takes a follow goal holding a copy of the leader's
// current follow list, re-planned from where he stands; the leader's own
// list is smoothed.
void squad_walk(world::Person& leader, world::World& world, people::PeopleRun& run);

}  // namespace sim::orders::squad
