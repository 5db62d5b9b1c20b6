#pragma once
// The pace and firing rules that the gang squads share with the police.
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include <vector>

#include "sim/world/goal.hpp"

namespace sim::world {
struct Person;
}
namespace sim::people::goals {
class GoalCtx;
}

namespace sim::law::patrol::engine {

// What keep_pace needs of a walking person and the leader it follows.
struct PaceInput {
  std::uint8_t active = 0;  // an order and no fixed pace
  std::int8_t step_x = 0, step_y = 0;
  std::uint8_t path_kind = 0;
  std::int16_t x = 0, y = 0;
  std::uint8_t sx = 0, sy = 0;
  std::int16_t leader_x = 0, leader_y = 0;
  std::uint8_t leader_sx = 0, leader_sy = 0;
  std::uint8_t head_walk = 0;
  std::uint8_t leader_has_order = 0;
  std::uint8_t leader_has_head = 0;
  std::uint8_t leader_head_kind = 0;
  std::int8_t leader_step_x = 0, leader_step_y = 0;
  std::uint8_t leader_path_kind = 0;
  std::uint8_t on_pavement = 0;
  std::uint8_t pace = 0;  // 0 walk, 1 faster, 2 standing
  bool operator==(const PaceInput&) const = default;
};

// 0 nothing, 1 set the pace state to the value's low byte, 2 halt.
struct PaceAnswer {
  std::uint8_t action = 0;
  std::uint32_t value = 0;
  bool operator==(const PaceAnswer&) const = default;
};

PaceAnswer keep_pace(const PaceInput& in);

// Whether the frame of the action is the one on which the weapon (the
// gang people's callers pass their look group) fires.
bool fire_frame(std::uint8_t weapon, std::uint8_t action, std::uint8_t frame);

// The action shown in each phase of a shooting goal (phase 4: see
// close_in_action).
inline constexpr std::array<std::uint8_t, 6> PHASE_ACTION = {1, 6, 8, 7, 1, 10};
// Closing in, a weapon of kind 0 or 7 walks (1); any other aims (50).
constexpr std::uint8_t close_in_action(std::uint8_t weapon) { return weapon == 0 || weapon == 7 ? 1 : 50; }
inline constexpr std::uint8_t CLOSE_IN_TICKS = 10;

// Moves a shooting goal (byte 12 the phase, byte 13 the countdown) to
// `phase`: the facing changes between 8 and 16 directions where the phase
// needs it, then the action and animation follow the phase; facing and
// frame are brought inside the animation even without a goal.
void set_shoot_phase(world::Person& person, world::goals::Goal* shoot, std::uint8_t phase, std::uint8_t record_weapon,
                     people::goals::GoalCtx& ctx);

// The facing of a fallen person and its reverse.
std::pair<std::uint8_t, std::uint8_t> fall_facing(std::uint8_t facing, std::uint8_t action);

// Whether the weapon reaches a target at the fine distance: an armed
// person, a firearm, and a positive entry of its range row.
bool can_shoot(std::span<const std::vector<std::int32_t>> range, std::uint8_t weapon, std::int32_t distance,
               bool armed);

// The officer's periodic work on this tick byte.
inline constexpr std::uint32_t LOOK = 1u << 0, PACE = 1u << 8, MESSAGES = 1u << 16, TARGET = 1u << 24;
std::uint32_t schedule(bool fbi, std::uint8_t goal_kind, std::uint8_t tick, std::uint8_t speed);
// The pace period: every this many ticks a walking squad member keeps pace.
constexpr std::uint8_t pace_period(std::uint8_t speed) {
  const std::uint8_t s = speed == 0 ? 1 : speed;
  const std::uint8_t p = static_cast<std::uint8_t>(20 / s);
  return p == 0 ? 1 : p;
}

}  // namespace sim::law::patrol::engine
