#pragma once
// The per-tick steps of the goal kinds: walking to an object (11),
// watching (12), acting (14), the gesture wait (15), throwing (8),
// searching (7), close combat (13) and fleeing (5).
//
// A step changes the person and its head goal; when the goal is over it
// pops the head and begins the next goal with start_goal_for_order. Draws come from the
// context in the order written.
#include <cstdint>
#include <functional>
#include <optional>

#include "sim/people/goals/ctx.hpp"
#include "sim/people/goals/engine.hpp"
#include "sim/world/goal.hpp"

namespace sim::people::goals {

void move_to_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
void watch_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
// A gang member's watch: 1 when the watch is not the members' kind, 2 when
// the goal ended, else 0.
int hood_watch_rest(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
void act_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
// The spot an idle act looks at (flag: toward the block's outside).
world::goals::Pos act_look_spot(const Person& p, bool flag, GoalCtx& ctx);
// 2 when the goal ended, else 0.
int hood_kind15_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);

// Releases a projectile: its kind, the thrower's position, the target, an
// argument byte.
using Spawner = std::function<void(std::uint8_t kind, const world::goals::Pos& from, const world::goals::Pos& to, std::uint8_t arg)>;
// 2 when the goal ended, else 0.
int throw_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx, const Spawner& spawn);

// The search of a search goal: its two argument bytes; a find's value.
using Search = std::function<std::optional<std::uint32_t>(GoalCtx& ctx, std::uint8_t a, std::uint8_t b)>;
// True when the search found something and the goal ended.
bool scan_rest(Person& p, world::goals::GoalList& goals, GoalCtx& ctx, bool wrap, bool fast, const Search& search);

void melee_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
void flee_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
// A street cell away from the pursuer (signs of the way away), jittered.
world::goals::Pos flee_destination(const world::goals::Pos& p, std::int32_t sx, std::int32_t sy, GoalCtx& ctx);

}  // namespace sim::people::goals
