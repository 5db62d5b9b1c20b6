#pragma once
// The choices a new city is built from.
#include <cstddef>
#include <cstdint>

namespace sim::new_city::build {

struct NewGameSettings {
  std::size_t gang_count = 4;  // as chosen; gang_slots() clamps it

  // A game with one human gang in `human_slot`.
  static NewGameSettings single_player(std::uint8_t opponents, std::uint8_t human_slot);
  // The gang count clamped to 2..8.
  std::size_t gang_slots() const { return gang_count < 2 ? 2 : gang_count > 8 ? 8 : gang_count; }
};

}  // namespace sim::new_city::build
