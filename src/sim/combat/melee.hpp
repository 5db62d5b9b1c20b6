#pragma once
// Close combat between people of the street.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::rng {
struct GameRng;
}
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

// A received blow on the person's head goal; `opponent` is the opponent's
// head goal, if it has one.
void receive(world::World& world, rng::GameRng& rng, people::Person& person, goals::Goal& own,
             goals::Goal* opponent);
// The same through a goal context; `sender` is the sender's id + 1.
void receive_in_ctx(goals::GoalCtx& ctx, people::Person& person, std::uint32_t sender, const goals::Goal& sender_head);

}  // namespace sim::tick::melee
