#pragma once
// Bringing a world loaded from a scenario into the saved-game layout.
#include <cstdint>
#include <string_view>
#include <vector>

namespace sim::world {
struct World;
}

namespace sim::world::saved_layout {

// The version tag of the records this program saves.
inline constexpr std::string_view SAVED_VERSION = "V1.0b2r291098-01(E)";

// Converts a world not yet in the saved layout, once: the version tag, the
// businesses' texts from the data tables, the report's texts, every actor's
// bits grown to the saved length and the saved-only fields given a value.
void to_saved_layout(world::World& world);

// A text as saved bytes: each character's low eight bits, no terminator.
std::vector<std::uint8_t> save_string(std::string_view text);
inline std::vector<std::uint8_t> report_string(std::string_view text) { return save_string(text); }
// As save_string, with a closing zero byte.
std::vector<std::uint8_t> save_phrase(std::string_view text);

}  // namespace sim::world::saved_layout
