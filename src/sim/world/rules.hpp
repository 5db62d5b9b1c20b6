#pragma once
// The rule switches of a run that are no fault of the played game: the
// extended edition's rules and the answer to merger offers. The game sets
// them on each world it makes; they are not saved.
#include <cstdint>

namespace sim::world {

struct Rules {
  // A saved game's per-gang difficulty records are read back and written.
  bool gang_difficulty = false;
  // A lawyer takes several jobs at once.
  bool lawyer_multi = false;
  // How merger offers are answered: 0 no, 1 yes, 2 ask the player.
  std::uint8_t merger_answer = 2;
  bool operator==(const Rules&) const = default;
};

}  // namespace sim::world
