#pragma once
// The squads of the orders given in the street view: a leader's street
// squad, its lists and the objects remade for it.
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}
namespace sim::people {
struct PeopleRun;
}

namespace sim::plans::street_order {

using world::object::ObjId;

// Drops the person's street order (his route and order slot cleared).
void drop_order(world::World& world, ObjId person);
// A hood turned into a squad gangster: the new object, none on failure.
std::optional<ObjId> from_hood(world::World& world, people::PeopleRun& run, ObjId hood);
// A hood copy of a squad member, none on failure.
std::optional<ObjId> hood_copy(world::World& world, people::PeopleRun& run, ObjId person);
// The hoods of a leader's street squad.
std::vector<ObjId> hoods(const world::World& world, ObjId leader);
// Rebuilds the squad lists of a street order; whether the leader is still
// the squad's leader object.
bool regroup_lists(world::World& world, people::PeopleRun& run, ObjId leader);
// Takes the person out of his street squad's lists and order slots.
void retire(world::World& world, people::PeopleRun& run, ObjId person);

}  // namespace sim::plans::street_order
