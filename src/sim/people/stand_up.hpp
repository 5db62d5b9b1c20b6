#pragma once
// Getting up again after a fall or a knock-down in close combat: a pause
// goal in front of the goals, then the standing-up action. A gangster or
// lieutenant that stands up makes its live hoods stand up too.
#include <cstdint>
#include <optional>

#include "sim/people/goals/ctx.hpp"
#include "sim/world/goal.hpp"
#include "sim/people/people_run.hpp"

namespace sim::world {
struct World;
}
namespace sim::world {
struct Person;
}

namespace sim::people {
struct PeopleRun;
class WorldCtx;
}  // namespace sim::people

namespace sim::people::stand_up {

// The stand-up mode in bits 20 and 21 of the flag word.
inline constexpr std::uint32_t MODE_SHIFT = 20, MODE_BITS = 3u << MODE_SHIFT;
inline constexpr std::uint32_t QUICK = 1, SLOW = 2, DONE = 3;
inline constexpr const char* NOTE_NO_ORDER =
    "stand-up (0x5DE580) without an order in the message path (Order_ctor serial not here)";

// Whether the person has to stand up: not done, and lying when undecided.
bool needs(const world::Person& p);
// Decides the mode and puts the pause goal at the front; the action to
// stand up with, none when the person does not stand up.
std::optional<std::uint8_t> begin(world::Person& p, world::goals::GoalList& goals, goals::GoalCtx& ctx);
// The standing-up action and animation; the mode becomes done.
void finish(world::Person& p, std::uint8_t action, goals::GoalCtx& ctx);
// The goal-context path.
void person_in_ctx(people::WorldCtx& ctx, world::Person& p);
void in_ctx(people::WorldCtx& ctx, world::Person& p);
// The run path.
void person_stand_up(world::Person& p, world::World& w, people::PeopleRun& run);
void stand_up_squad(world::Person& p, world::World& w, people::PeopleRun& run);

}  // namespace sim::people::stand_up
