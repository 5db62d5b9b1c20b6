/*
 * Both close-combat entry points hand their own qualified name to base::not_built and read none of
 * their arguments.
 */
#include "sim/tick/melee.hpp"

#include "base/fatal.hpp"

namespace sim::tick::melee {

void attack(goals::GoalCtx&, goals::GoalList&, people::Person&) { base::not_built("sim::tick::melee::attack"); }
void step_back(goals::GoalCtx&, goals::GoalList&, people::Person&) { base::not_built("sim::tick::melee::step_back"); }

}  // namespace sim::tick::melee
