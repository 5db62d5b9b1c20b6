#pragma once
// The goal engine's shared steps: starting the head goal, moving on to the
// next goal, facing, the angle and step-vector arithmetic on fine
// coordinates, random offsets and the line of sight.
//
// Fine coordinate = cell * 96 + offset. Angles have 256 steps a turn, 0
// pointing toward decreasing y, 64 toward increasing x.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "sim/people/goals/ctx.hpp"
#include "sim/world/goal.hpp"

namespace sim::world {
struct Person;
}

namespace sim::people {
}

namespace sim::people::goals {

using world::Person;

namespace walk_dirs {
// Direction k of eight: (dx, dy).
const std::array<std::pair<std::int8_t, std::int8_t>, 8>& D();
}  // namespace walk_dirs

// The facing table: 8-direction facings and their reverses by
// 3 * sign(dx) + sign(dy), then the 16-direction facings.
inline constexpr std::array<std::uint8_t, 50> FACING = {
    2, 1, 0, 3, 0, 7, 4, 5, 6, 6, 5, 4, 7, 4, 3, 0, 1,  2,  10, 9,  9,  8,  7,  7,  6,
    6, 6, 5, 5, 4, 3, 3, 2, 2, 2, 1, 1, 0, 15, 15, 14, 14, 14, 13, 13, 12, 11, 11, 10, 10};

inline std::int32_t fine_x(const world::goals::Pos& p) { return std::int32_t{p.x} * 96 + p.sx; }
inline std::int32_t fine_y(const world::goals::Pos& p) { return std::int32_t{p.y} * 96 + p.sy; }

// (facing, reverse facing) from `from` toward `to` for 8 or 16 directions.
std::pair<std::uint8_t, std::uint8_t> face_dirs(std::uint8_t count, const world::goals::Pos& from, const world::goals::Pos& to);
// One direction step toward the target; true when already facing it.
bool turn_step(Person& p, std::uint8_t count, const world::goals::Pos& target);
std::uint8_t angle_to(std::span<const std::int32_t> sin, const world::goals::Pos& from, const world::goals::Pos& to);
// The sine of an angle by the table's halves, and the negated cosine.
std::int32_t sin_of(std::span<const std::int32_t> sin, std::uint8_t angle);
std::int32_t neg_cos_of(std::span<const std::int32_t> sin, std::uint8_t angle);
// 4 sin and -4 cos of the angle.
std::int32_t vec_x(std::span<const std::int32_t> sin, std::uint8_t angle);
std::int32_t vec_y(std::span<const std::int32_t> sin, std::uint8_t angle);
// Moves a position by fine deltas, carrying into the cell.
world::goals::Pos pos_add(const world::goals::Pos& p, std::int32_t dx, std::int32_t dy);
// Moves the position by a random offset of `radius` cells, then onto the street.
void jitter(world::goals::Pos& p, std::int32_t radius, GoalCtx& ctx);
bool line_of_sight(GoalCtx& ctx, const world::goals::Pos& from, const world::goals::Pos& to, bool strict);

// Sets the action and its animation for the look.
void set_action(Person& p, std::uint8_t action, GoalCtx& ctx);
// frame = frame mod the frame count when the frame is not below it.
void wrap_frame(Person& p, GoalCtx& ctx);
void frame_wrap_mod_exact(Person& p, GoalCtx& ctx);

void face_goal(Person& p, const world::goals::Goal& g, GoalCtx& ctx);
void start_goal(Person& p, world::goals::GoalList& goals, bool has_route, GoalCtx& ctx);
// A gang person's start: a shooting goal of someone who cannot shoot (a
// weapon other than 1, 2, 3, 9 and 10) is dropped, and a weapon put away
// shows sprite set 7 (flag bit 18) or 0.
void start_hood_goal(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
void start_goal_for_order(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);
// The step of the head goal's kind (5, 11, 12, 13, 14); false for any other
// kind or an empty list.
bool civilian_goal_tick(Person& p, world::goals::GoalList& goals, GoalCtx& ctx);

}  // namespace sim::people::goals
