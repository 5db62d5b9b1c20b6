/*
 * Hands its own qualified name to base::not_built and uses none of its arguments.
 */
#include "sim/lt_week_start.hpp"

#include "base/fatal.hpp"

namespace sim::lt_week_start {

void person_set_pos(world::World&, const map::Map&, world::object::ObjId, std::uint64_t) {
  base::not_built("sim::lt_week_start::person_set_pos");
}

}  // namespace sim::lt_week_start
