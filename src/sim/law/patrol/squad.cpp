#include "sim/law/patrol/squad.hpp"

#include "base/fatal.hpp"
#include "sim/world/world.hpp"
#include "sim/people/people_run.hpp"

namespace sim::law::patrol::squad {

void police_fbi_tick_lod(world::World&, people::PeopleRun&, std::uint32_t, tick::lod::Lod*) {
  base::not_built("sim::law::patrol::squad::police_fbi_tick_lod");
}

std::vector<world::object::ObjId> members(const world::World& w, world::object::ObjId leader) {
  const auto list = w.obj(leader).child_list("members");
  return {list.begin(), list.end()};
}

}  // namespace sim::law::patrol::squad
