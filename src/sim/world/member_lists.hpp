#pragma once
// Member lists: an object's named child lists and the owner field of each
// member, the links every roster change and retirement is built from.
#include <string_view>

#include "sim/world/object.hpp"

namespace sim::world {
struct World;
}

namespace sim::world::member_lists {

// The object's first child list of that name; none when it has none.
object::ChildList* first_list(object::Object& o, std::string_view name);
// Takes the member out of the list his owner field names and off the free
// people's rows.
void detach(World& world, object::ObjId member);
// Detaches the member, then adds him to the owner's first child list of that
// name unless he is there already (making the list when the owner has none)
// and records the owner on him.
void attach(World& world, object::ObjId member, object::ObjId owner, std::string_view list);

}  // namespace sim::world::member_lists
