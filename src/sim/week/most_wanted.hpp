#pragma once
// The city's most-wanted list: the world links "g_1e4", chosen each week
// from the gangs' people and the free hoods by their suspicion.
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::week::most_wanted {

// The people on the list, in its order.
std::vector<world::object::ObjId> most_wanted(const world::World& w);
// Replaces the list.
void set_most_wanted(world::World& w, const std::vector<world::object::ObjId>& ids);
void clear_most_wanted(world::World& w);
// The gangs' people in slot order (staff, the gang, lieutenants with their
// hoods and squads), then the free hoods; the dead left out.
std::vector<world::object::ObjId> most_wanted_candidates(const world::World& w);
// Chooses the week's six, stores them and makes them known to every gang.
std::vector<world::object::ObjId> most_wanted_week(world::World& w);

}  // namespace sim::week::most_wanted
