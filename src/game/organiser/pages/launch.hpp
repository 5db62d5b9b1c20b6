#pragma once
// Replacing the running game from the options page: loading a slot,
// relaunching the file the game was launched from, restarting, the
// replacement after a failed load, and the organiser rebuilt for the new
// world.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "formats/game_dir.hpp"

namespace game::session {
struct Session;
}
namespace game::organiser {
struct Organiser;
}

namespace game::organiser::pages {

using Made = std::expected<session::Session, std::string>;

inline constexpr std::string_view NO_LAUNCH_FILE = "no launch file";

// The launch file with '/' separators, as the game folder's full path when
// it names a regular file there (a relative name without "..").
std::string launch_path(const formats::GameDir& dir, std::string_view file);
// A slot's file loaded in place of the running game, which hands on its
// launch leader and leader details.
Made load_slot(const formats::GameDir& dir, const session::Session& running, const std::filesystem::path& file);
// The launch file loaded again as a saved game.
Made launch_saved(const formats::GameDir& dir, const session::Session& running);
// The launch file started again as a scenario with the same leader.
Made launch_scenario(const formats::GameDir& dir, const session::Session& running);
// The tutorial started again from its file.
Made tutorial_again(const formats::GameDir& dir, const session::Session& running);
// How a restart or a failed load replaces the game.
enum class Way : std::uint8_t { NewCity, Saved, Scenario, Tutorial };
Way restart_way(const session::Session& running);
Way fallback_way(const session::Session& running, bool exists);
Made restart(const formats::GameDir& dir, const session::Session& running);
// What replaces the game after a slot failed to load; `exists` tells
// whether the slot's file exists.
Made load_fallback(const formats::GameDir& dir, const session::Session& running, bool exists);
// The running session `s` replaced by `next`: the main random stream's
// saved state, the parked C run-time streams, the computer gangs' budget
// list and the mod glue go on.
void take_over(session::Session& s, session::Session next);
// The organiser rebuilt for the new session installed in `s`, keeping the
// page, the options state, the boxes and the views' settings.
void new_world(Organiser& o, session::Session& s);
// The plan-view pixel of the player's headquarters; none without one.
std::optional<std::pair<std::int32_t, std::int32_t>> hq(const session::Session& s);

}  // namespace game::organiser::pages
