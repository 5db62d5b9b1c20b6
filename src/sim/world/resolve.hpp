#pragma once
// Filling an identifier table from a list of slots.
#include <span>

#include "sim/world/id_table.hpp"
#include "sim/world/object.hpp"

namespace sim::world::resolve {

// Clears the target, then enters the game id of each listed slot in list
// order, first wins; slots without one are passed over, dead ones are not.
// A slot beyond the objects stops the program.
void first_by_id(std::span<const object::Object> objects, std::span<const object::ObjId> slots,
                 id_table::IdTable& target);

}  // namespace sim::world::resolve
