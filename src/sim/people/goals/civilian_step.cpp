// The goal step of a civilian by its head goal's kind.
#include "sim/people/goals/engine.hpp"
#include "sim/people/goals/steps.hpp"

namespace sim::people::goals {

bool civilian_goal_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx) {
  if (goals.empty()) return false;
  switch (goals.front().kind()) {
    case kind::FLEE: flee_tick(p, goals, ctx); return true;
    case kind::MOVE_TO: move_to_tick(p, goals, ctx); return true;
    case kind::WATCH: watch_tick(p, goals, ctx); return true;
    case kind::MELEE: melee_tick(p, goals, ctx); return true;
    case kind::ACT: act_tick(p, goals, ctx); return true;
    default: return false;
  }
}

}  // namespace sim::people::goals
