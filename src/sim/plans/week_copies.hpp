#pragma once
// The week copies of a lieutenant's standing orders (`plans_b`): made at
// the start of his week, put into the check's order, and asked where the
// squad of a copy gathers.
#include <cstddef>
#include <vector>

#include "sim/plans/model.hpp"
#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::plans::week_copies {

using world::object::ObjId;

// Copies the standing orders into the week copies (protection orders are
// applied instead) and drops the orders not kept (without PUBLIC) from
// plans_a; the number of protection orders applied.
std::size_t make_week_copies(world::World& w, ObjId lt);
// Puts the week copies into the order the check took the arena's plans in,
// their links following them.
void reorder_week_copies(world::World& w, ObjId lt, const std::vector<std::size_t>& order, const Arena& arena);
// Where the squad of week copy `index` gathers; the empty position past the
// end. Draws through the end position and the step to the street.
Pos week_gather_pos(world::World& w, ObjId lt, std::size_t index);

}  // namespace sim::plans::week_copies
