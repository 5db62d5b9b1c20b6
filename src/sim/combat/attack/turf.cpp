#include "sim/tick/attack/turf.hpp"

#include "base/fatal.hpp"

namespace sim::tick::attack {

void turf_answer(people::Person&, world::World&, people::PeopleRun&, world::object::ObjId) {
  base::not_built("sim::tick::attack::turf_answer");
}

}  // namespace sim::tick::attack
