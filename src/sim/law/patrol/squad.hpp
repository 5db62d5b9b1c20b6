#pragma once
// The police and FBI squads in the street.
#include <cstdint>
#include <vector>

#include "sim/world/object.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}
namespace sim::tick::lod {
struct Lod;
}

namespace sim::law::patrol::squad {

// Steps every police and FBI squad; the level of detail only when its
// stride is 2 or more.
void police_fbi_tick_lod(world::World& world, people::PeopleRun& run, std::uint32_t zero, tick::lod::Lod* lod);

// The members of the squad a police or FBI leader leads: a copy of its
// "members" list.
std::vector<world::object::ObjId> members(const world::World& world, world::object::ObjId leader);

}  // namespace sim::law::patrol::squad
