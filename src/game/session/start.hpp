#pragma once
// What a game is started from (the main menu's choice or the command
// line's), and the running session made from it.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <variant>

#include "formats/game_dir.hpp"
#include "game/session/session.hpp"
#include "game/shell/setup.hpp"

namespace game::session {

struct Quit {
  bool operator==(const Quit&) const = default;
};
struct Save {
  std::string path;
  bool operator==(const Save&) const = default;
};
struct Scenario {
  std::string title;
  shell::setup::Leader leader;
  bool operator==(const Scenario&) const = default;
};
struct Tutorial {
  std::string file;
  shell::setup::Leader leader;
  bool operator==(const Tutorial&) const = default;
};
// The city sizes a new city is offered in, in blocks (across, down): the
// game's own, first, and the huge one; and the numbers of gangs it takes.
struct CitySize {
  std::uint32_t width, height;
};
inline constexpr std::array<CitySize, 2> CITY_SIZES{{{40, 32}, {80, 64}}};
inline constexpr std::uint32_t CITY_MIN_GANGS = 2, CITY_MAX_GANGS = 8;

struct NewCity {
  shell::setup::Setup setup;
  shell::setup::Leader leader;
  // The city's size in blocks and its number of gangs.
  std::uint32_t width = 40, height = 32, gangs = 4;
  bool operator==(const NewCity&) const = default;
};
using Launch = std::variant<Quit, Save, Scenario, Tutorial, NewCity>;

// A running session, nothing for a quit, or the failure text. A new city is
// built on `seed`, or without `seed_given` on the seconds of the system
// clock, at its launch's size and gangs; the millisecond clock goes to its
// gangs. The session's world runs on `streams`, the C run-time streams the
// program keeps for all its games.
std::expected<std::optional<Session>, std::string> start(const formats::GameDir& dir, const Launch& launch,
                                                         bool seed_given, std::uint32_t seed,
                                                         std::optional<Clock> clock,
                                                         const sim::world::SharedCrtStreams& streams);

}  // namespace game::session
