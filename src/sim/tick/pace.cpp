#include "sim/tick/pace.hpp"

#include "base/fatal.hpp"

namespace sim::tick::pace {

void release(people::Person&, world::World&, people::PeopleRun&) { base::not_built("sim::tick::pace::release"); }

}  // namespace sim::tick::pace
