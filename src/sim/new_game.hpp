#pragma once
// What a new game takes of the player's leader.
#include <cstdint>
#include <string>

namespace sim::new_game {

struct LeaderDetails {
  std::string first;
  std::string last;
  std::string nick;
  std::uint32_t face = 0;  // 15 bits used
  std::uint8_t female = 0;
  std::uint8_t name_group = 0;
  bool operator==(const LeaderDetails&) const = default;
};

}  // namespace sim::new_game
