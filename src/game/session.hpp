#pragma once
// The running game. Its making (loading a saved game, a new city, a new
// game) and its organiser start are built with the session itself.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/game_dir.hpp"
#include "game/setup.hpp"

namespace game::session {

// A millisecond clock; none drives a run without wall time.
using Clock = std::uint32_t (*)();

struct Session {
  static std::expected<Session, std::string> load(const formats::GameDir& dir, std::string_view name);
  static std::expected<Session, std::string> new_game_with(const formats::GameDir& dir, std::string_view name,
                                                           const setup::Leader& leader);
  // The tutorial of `file` (a path in the game folder).
  static std::expected<Session, std::string> start_tutorial(const formats::GameDir& dir, std::string_view file,
                                                            const setup::Leader& leader);
  static std::expected<Session, std::string> new_city_with_clock(const formats::GameDir& dir,
                                                                 const setup::Setup& setup,
                                                                 const setup::Leader& leader, std::uint32_t seed,
                                                                 std::string_view name, std::uint32_t width,
                                                                 std::uint32_t height, std::uint32_t gangs,
                                                                 std::optional<Clock> clock);
  // Prepares the session for the organiser at the start of the game.
  void open_organiser();
};

// `rel` with '/' or '\\' between its parts, as a path relative to the
// working folder ("Saved Games" holds the player's saved games).
std::filesystem::path user_data_path(std::string_view rel);

}  // namespace game::session
