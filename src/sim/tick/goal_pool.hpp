#pragma once
// The goal storage watch of a person's step.
#include "sim/tick/goals/goal.hpp"
#include "sim/world/object.hpp"

namespace sim::tick::goal_pool {

// The person frees the records of these goals.
void free_list(world::object::ObjId person, const goals::GoalList& goals);

}  // namespace sim::tick::goal_pool
