#pragma once
// The pace and firing rules that the gang squads share with the police.
#include <cstdint>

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

}  // namespace sim::law::patrol::engine
