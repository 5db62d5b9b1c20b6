#pragma once
// What a restart of the same game needs, and pieces of launching a game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/setup.hpp"

namespace game::session_launch {

struct LaunchBlock {
  setup::Leader leader;
  std::optional<std::string> scenario_path;  // "Scenarios\\" and the file name
  std::optional<std::string> scenario_name;  // the scenario list's text
  setup::Setup setup;
  std::uint32_t setup_extra = 0;  // kept with the setup values
  // The executable's default leader and the default setup.
  static LaunchBlock standard();
  bool operator==(const LaunchBlock&) const = default;
};

// One byte per character of a UTF-8 text: its code below 256, else '?'.
// Bytes that start no valid sequence count as themselves.
std::vector<std::uint8_t> bytes(std::string_view text);

}  // namespace game::session_launch
