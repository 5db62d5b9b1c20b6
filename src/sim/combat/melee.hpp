#pragma once
// Close combat between people of the street.
#include <cstdint>

namespace sim::world {
struct World;
}
namespace sim::core::rng {
struct GameRng;
}
namespace sim::people::goals {
class GoalCtx;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
}

#include "sim/world/goal.hpp"

namespace sim::combat::melee {

// The person's attack on the reference of its close-combat goal.
void attack(people::goals::GoalCtx& ctx, world::goals::GoalList& goals, world::Person& person);
// The person steps back out of the fight.
void step_back(people::goals::GoalCtx& ctx, world::goals::GoalList& goals, world::Person& person);

// A received blow on the person's head goal; `opponent` is the opponent's
// head goal, if it has one.
void receive(world::World& world, core::rng::GameRng& rng, world::Person& person, world::goals::Goal& own,
             world::goals::Goal* opponent);
// The same through a goal context; `sender` is the sender's id + 1.
void receive_in_ctx(people::goals::GoalCtx& ctx, world::Person& person, std::uint32_t sender, const world::goals::Goal& sender_head);

}  // namespace sim::combat::melee
