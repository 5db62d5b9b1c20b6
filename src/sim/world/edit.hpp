#pragma once
// Small edits of one object that the object lifecycle makes.
#include <string_view>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world::edit {

// For a T12 or T14 object: takes the ids out of its first "vehicle" list
// (the list stays, emptied); nothing for other objects.
std::vector<object::ObjId> dtor_vehicle_children(object::Object& o);

// Drops the investigator's links to a removed crime event: "+0xBC" when
// the event has an owner, else "+0xC0". Gives the name used.
std::string_view clear_crime_event_investigator(bool has_owner, object::Object& o);

}  // namespace sim::world::edit
