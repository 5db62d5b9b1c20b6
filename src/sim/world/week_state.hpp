#pragma once
// The game-state values the weekly turn keeps per gang slot and for the
// city that the saved chunks hold no known place for.
#include <array>
#include <cstdint>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {

struct WeekState {
  std::array<std::uint8_t, 8> alive = {1, 1, 1, 1, 1, 1, 1, 1};  // 0 once the slot's gang is out
  std::uint8_t ai_switch = 1;       // 0: the computer gangs are switched off
  std::uint8_t speed_b = 1;         // the second speed byte beside `World::speed`
  bool merger_on = false;           // the gang-merger switch
  bool election_running = false;
  std::array<std::int32_t, 8> crimes{};  // street crimes of the week per slot
  std::array<std::int64_t, 8> income{};  // order income of the week per slot
  std::array<std::int32_t, 8> power{};   // each slot's share of the city's power in percent
  std::array<std::uint8_t, 8> log_flags{};  // the flag byte of each slot's message log
  std::array<std::uint8_t, 8> goods_on = {1, 1, 1, 1, 1, 1, 1, 1};  // the goods switch of each slot
  std::int32_t informer_stock = 0;
  std::int32_t informer_counter = 0;
  std::vector<object::ObjId> free_list;
  bool operator==(const WeekState&) const = default;
};

// Hold the City: its two switches and each gang slot's week ends in a row
// at 60 % of the business tiles.
struct HoldCity {
  bool win = false;   // the player's gang may win this way
  bool loss = false;  // a rival doing it ends the player's game
  std::array<std::uint8_t, 8> weeks{};
  bool operator==(const HoldCity&) const = default;
};

}  // namespace sim::world
