#include "sim/tick/melee.hpp"

#include "base/fatal.hpp"

namespace sim::tick::melee {

void attack(goals::GoalCtx&, goals::GoalList&, people::Person&) { base::not_built("sim::tick::melee::attack"); }
void step_back(goals::GoalCtx&, goals::GoalList&, people::Person&) { base::not_built("sim::tick::melee::step_back"); }

void receive(world::World&, rng::GameRng&, people::Person&, goals::Goal&, goals::Goal*) {
  base::not_built("sim::tick::melee::receive");
}
void receive_in_ctx(goals::GoalCtx&, people::Person&, std::uint32_t, const goals::Goal&) {
  base::not_built("sim::tick::melee::receive_in_ctx");
}

}  // namespace sim::tick::melee
