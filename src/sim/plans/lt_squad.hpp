#pragma once
// The lieutenant's squad in the week: the weekly step of one squad member
// and whether a member is kept in the squad list.
#include "sim/gangs/takings.hpp"
#include "sim/world/object.hpp"
#include "sim/world/object_store.hpp"

namespace sim::world {
struct World;
}

namespace sim::plans::lt_squad {

using world::object::ObjId;

// The weekly step of one member of the lieutenant's squad.
void entry_week(world::World& w, ObjId lieutenant, ObjId member, gangs::takings::MemberWeekRecord& record);

// Whether the member stands in the lieutenant's "hoods_a" with another owner entry.
bool kept(const world::object_store::ObjectStore& objects, ObjId lieutenant, ObjId member);

}  // namespace sim::plans::lt_squad
