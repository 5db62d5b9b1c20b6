#include "sim/combat/melee.hpp"

#include "base/fatal.hpp"

namespace sim::combat::melee {

void attack(people::goals::GoalCtx&, people::goals::GoalList&, people::Person&) { base::not_built("sim::combat::melee::attack"); }
void step_back(people::goals::GoalCtx&, people::goals::GoalList&, people::Person&) { base::not_built("sim::combat::melee::step_back"); }

void receive(world::World&, core::rng::GameRng&, people::Person&, people::goals::Goal&, people::goals::Goal*) {
  base::not_built("sim::combat::melee::receive");
}
void receive_in_ctx(people::goals::GoalCtx&, people::Person&, std::uint32_t, const people::goals::Goal&) {
  base::not_built("sim::combat::melee::receive_in_ctx");
}

}  // namespace sim::combat::melee
