#pragma once
// Hold the City: a gang that controls 60 % of the city's business tiles at
// four week ends in a row wins (the player's gang, under the win switch)
// or ends the player's game (a rival, under the loss switch).
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::week::hold_city {

inline constexpr std::uint8_t TAG = 0x22;
inline constexpr std::uint8_t PLAYER_HOLDS = 16, RIVAL_HOLDS = 17;

// Updates the week counters; the ending code (0 none).
std::uint8_t week_end(world::World& w, std::uint32_t me);
// Business tiles each gang slot 0 to 7 controls, then all business tiles.
std::array<std::uint64_t, 9> counts(const world::World& w);
// The extension record (tag, length, payload), none with both switches off.
std::optional<std::vector<std::uint8_t>> fan_records(const world::World& w);
// Takes the state from the last record of its tag in the extension block.
// A record of the tag too short for what it says it holds is refused.
std::expected<void, std::string> load_fan_records(world::World& w, std::span<const std::uint8_t> records);

}  // namespace sim::week::hold_city
