#pragma once
// The game-state values the weekly turn keeps per gang slot and for the
// city that the saved chunks hold no known place for.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/world/object.hpp"

namespace sim::world {

// A merger offer waiting for a human buyer's answer.
struct MergerOffer {
  std::uint8_t victim = 0;
  std::uint8_t buyer = 0;
  std::int32_t price = 0;
  bool operator==(const MergerOffer&) const = default;
};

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
  std::int32_t merger_count = 0;  // mergers carried out in this game
  std::optional<MergerOffer> pending_offer;
  // What a breakaway gang starts with: the look kind (0 to 2 one band of
  // personalities, else any), the per-slot look bytes that replace it when
  // below 4, the cash and the explosives.
  std::uint8_t default_look = 3;
  std::array<std::uint8_t, 8> slot_looks = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::int32_t new_gang_cash = 0;
  std::uint32_t new_gang_explosives = 0;
  // The first byte of each slot's turn record (set by the computer turn).
  std::array<std::uint8_t, 8> turn_bytes{};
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
