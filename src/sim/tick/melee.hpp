#pragma once
// Close combat between people of the street.
namespace sim::tick::goals {
class GoalCtx;
}
namespace sim::tick::people {
struct Person;
}

#include "sim/tick/goals/goal.hpp"

namespace sim::tick::melee {

// The person's attack on the reference of its close-combat goal.
void attack(goals::GoalCtx& ctx, goals::GoalList& goals, people::Person& person);
// The person steps back out of the fight.
void step_back(goals::GoalCtx& ctx, goals::GoalList& goals, people::Person& person);

}  // namespace sim::tick::melee
