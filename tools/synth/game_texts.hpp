#pragma once
// Texts of the running game in the synthetic executable, by address.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace synth::game_texts {

// Each text with the address it is written at (followed by a zero byte).
std::vector<std::pair<std::uint32_t, std::string>> texts();

}  // namespace synth::game_texts
