#pragma once
// A person's head and goals as a load gives them, without its other fields.
#include "sim/world/person.hpp"

namespace sim::world {

// The record's route head, `goals` filled as Person::load fills them; null
// (and `goals` untouched) for no person part or a person without a route.
const formats::save::objects::person::RouteHead* load_route(const world::World& world, object::ObjId id,
                                                            goals::GoalList& goals);

}  // namespace sim::world
