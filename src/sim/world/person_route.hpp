#pragma once
// A person's head and goals as a load gives them, without its other fields.
#include "sim/world/person.hpp"

namespace sim::world {

// The record's route head, `goals` filled as Person::load fills them; null
// (and `goals` untouched) for no person part or a person without a route.
const formats::save::objects::person::RouteHead* load_route(const world::World& world, object::ObjId id,
                                                            goals::GoalList& goals);
// The same read in place: `goals` points at the live goals when they are
// valid, else at `scratch` with the goals decoded into it.
const formats::save::objects::person::RouteHead* view_route(const world::World& world, object::ObjId id,
                                                            goals::GoalList& scratch, const goals::GoalList*& goals);

}  // namespace sim::world
