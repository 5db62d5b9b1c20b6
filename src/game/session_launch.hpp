#pragma once
// Pieces of launching a game.
#include <cstdint>
#include <string_view>
#include <vector>

namespace game::session_launch {

// One byte per character of a UTF-8 text: its code below 256, else '?'.
// Bytes that start no valid sequence count as themselves.
std::vector<std::uint8_t> bytes(std::string_view text);

}  // namespace game::session_launch
