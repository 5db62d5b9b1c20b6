#pragma once
// The end of a game: the hall-of-fame recording of every week, the result
// of a finished game, the ending videos and texts, and the argument list
// with which the menu is entered again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sim::world {
struct World;
}

namespace game::shell::mods_glue {
struct Glue;
}

namespace game::menu::gameover {

struct GameOver {
  std::optional<std::size_t> rank;  // the player's hall-of-fame position
  std::uint8_t code = 0;            // the ending number
  std::uint8_t page = 0;            // 0 main, 2 hall of fame, 3 top gangsters, 6 tutorials
  bool operator==(const GameOver&) const = default;
};

// The texts of the two endings in which one gang holds the city.
struct FanEnding {
  std::string line1;
  std::string line2;
  std::string title;
  std::string video;
  bool operator==(const FanEnding&) const = default;
};

// Records the week in the hall of fame and, when the game is over, gives
// its result; `remembered` is the player's position kept for the game,
// `mods` the run's mod glue (the table's backups).
std::optional<GameOver> week_end(sim::world::World& world, bool over, std::uint8_t ending,
                                 std::optional<std::size_t>& remembered, const shell::mods_glue::Glue* mods);
// The stem of the ending's cut video.
std::optional<std::string> ending_name(std::uint8_t ending);
std::optional<FanEnding> fan_ending(std::uint8_t ending);
// The program's arguments (its path first) without those that start a
// game, load or write a save or script the menu, then "--no-intro" and the
// ending, page and rank.
std::vector<std::string> restart_args(std::span<const std::string> args, const std::optional<GameOver>& over);

}  // namespace game::menu::gameover
