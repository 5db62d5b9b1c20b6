#pragma once
// The texts of the organiser's boxes: fixed texts of the installed game's
// executable, who holds an order's target and the week's diplomacy report.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace game::session {
struct Session;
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
std::string BEGIN();
std::string SAVING();
std::array<std::string, 5> STANCE_NAMES();

// The gang rows of a graph series of `length` entries (at least 1).
std::size_t graph_gangs(std::size_t length);

// The graph series' rows of one category: per gang column up to eight
// weekly values, oldest first.
using GraphRows = std::vector<std::vector<std::int64_t>>;
// Packs the seven categories' rows into `series` (56 n + 57 entries for n
// gang rows): entry 0 the recorded weeks, then per category n rows of 8
// values (cut to 32 bits) and a ninth row repeating the player's row when
// `player` is below n. An empty series is left alone.
void graph_pack(std::vector<std::int32_t>& series, const std::array<GraphRows, 7>& rows, std::int32_t weeks,
                std::size_t player);

// The scenario's objective and the gangs' standing in it, by the series'
// figures of the latest recorded week (entry 0 of the series); gang inks of
// the 640 art when `use640`.
std::string objectives_text(const session::Session& s, const std::vector<std::int32_t>& series, bool use640);

// What the warning about an order's target reads of it: its kind (2 for
// a place on the map) and its tile.
struct OrderTarget {
  std::uint8_t kind = 0;
  std::uint16_t x = 0, y = 0;
};
// Who already holds the place an order aims at: a rival gang's leader or the
// person in control of the tile; none for other targets, a tile nobody
// controls and the player's own gang.
std::optional<std::string> running_text(const session::Session& s, const OrderTarget& target);

// The other gangs' stances towards the player: in the first week the list
// of stances, later the week's changes; none when there is nothing to tell.
// Gang inks of the 640 art when `use640`.
std::optional<std::string> diplomacy_text(const sim::world::World& w, bool use640);

}  // namespace game::organiser::confirm
