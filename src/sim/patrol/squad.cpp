/*
 * Both functions hand their own qualified names to base::not_built and read none of their
 * arguments.
 */
#include "sim/patrol/squad.hpp"

#include "base/fatal.hpp"

namespace sim::patrol::squad {

void police_fbi_tick_lod(world::World&, tick::people::PeopleRun&, std::uint32_t, tick::lod::Lod*) {
  base::not_built("sim::patrol::squad::police_fbi_tick_lod");
}

std::vector<world::object::ObjId> members(const world::World&, world::object::ObjId) {
  base::not_built("sim::patrol::squad::members");
}

}  // namespace sim::patrol::squad
