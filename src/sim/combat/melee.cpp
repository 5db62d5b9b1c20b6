#include "sim/combat/melee.hpp"

#include "base/fatal.hpp"

namespace sim::combat::melee {

void attack(people::goals::GoalCtx&, world::goals::GoalList&, world::Person&) { base::not_built("sim::combat::melee::attack"); }
void step_back(people::goals::GoalCtx&, world::goals::GoalList&, world::Person&) { base::not_built("sim::combat::melee::step_back"); }

void receive(world::World&, core::rng::GameRng&, world::Person&, world::goals::Goal&, world::goals::Goal*) {
  base::not_built("sim::combat::melee::receive");
}
void receive_in_ctx(people::goals::GoalCtx&, world::Person&, std::uint32_t, const world::goals::Goal&) {
  base::not_built("sim::combat::melee::receive_in_ctx");
}

}  // namespace sim::combat::melee
