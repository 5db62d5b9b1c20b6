#pragma once
// The texts of the organiser's boxes: fixed texts of the installed game's
// executable and the week's diplomacy report.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace sim::world {
struct World;
}

namespace game::organiser::confirm {

// Executable texts of at most 128 bytes, empty when they cannot be read.
std::string loaded_text();
std::string corrupt_text();
std::string save_error_text();
std::string autosave_error_text();
std::string generating_text();
std::string regenerating_text();
std::string new_city_text();
std::string restart_text();
std::string end_game_text();
std::string quit_text();

// The week-start and saving box texts, and the names of the stances 0 to 4
// ("?" for a text that cannot be read).
const std::string& BEGIN();
const std::string& SAVING();
const std::array<std::string, 5>& STANCE_NAMES();

// The gang rows of a graph series of `length` entries (at least 1).
std::size_t graph_gangs(std::size_t length);

// The other gangs' stances towards the player: in the first week the list
// of stances, later the week's changes; none when there is nothing to tell.
std::optional<std::string> diplomacy_text(const sim::world::World& w);

}  // namespace game::organiser::confirm
