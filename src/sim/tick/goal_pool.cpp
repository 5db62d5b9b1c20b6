/*
 * Passes the qualified name of free_list to base::not_built, ignoring both arguments.
 */
#include "sim/tick/goal_pool.hpp"

#include "base/fatal.hpp"

namespace sim::tick::goal_pool {

void free_list(world::object::ObjId, const goals::GoalList&) { base::not_built("sim::tick::goal_pool::free_list"); }

}  // namespace sim::tick::goal_pool
