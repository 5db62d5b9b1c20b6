#pragma once
// Searching a list of object ids, four or eight at a time where the
// processor can.
#include <cstddef>
#include <span>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world::id_search {

// The place of the first `id` in `ids`; ids.size() when it is absent.
std::size_t find(std::span<const object::ObjId> ids, object::ObjId id);
// Removes every `id` from `ids`, keeping the order of the rest.
void erase(std::vector<object::ObjId>& ids, object::ObjId id);

}  // namespace sim::world::id_search
