#pragma once
// The program's assembly: start-up, the main menu or the command line's
// launch, the session started from it, and the game's loop on the frame
// the options give.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/session/start.hpp"
#include "game/shell/options.hpp"

namespace app {

// Runs the program and returns its exit status: installs the crash hook,
// then `run`.
int main(int argc, char** argv);
// Answers the version queries, then runs start-up passes until one ends the
// program: a game that ends starts the next pass with the arguments it
// gives, on the same window.
int run(std::vector<std::string> args);

// A new city asked for on the command line: its seed, size and gangs.
struct NewCityChoice {
  std::uint32_t seed = 0;
  std::uint32_t width = 40, height = 32, gangs = 4;
  bool operator==(const NewCityChoice&) const = default;
};
// What a good value of "--new-city", "--city-size" or "--gangs" is (the
// text after "expected") when `value` is not one; none when it is, and for
// any other option.
std::optional<std::string> new_city_fault(std::string_view option, std::string_view value);
// "--new-city" with its seed, "--city-size" and "--gangs" read and checked
// (the two without "--new-city" are checked too); nothing without
// "--new-city"; a bad value gives the line that names the option and what
// it takes.
std::expected<std::optional<NewCityChoice>, std::string> new_city_choice(game::shell::Args args);

// What the command line starts without the menu: the new city of
// "--new-city" (the default setup, the leader named Earl), else "--new"
// with a scenario, else the saved game of "--save" ("Week 25.011" without
// one).
struct Direct {
  game::session::Launch launch;
  std::optional<std::uint32_t> seed;
};
// A new game takes the default leader; `city` is new_city_choice's.
Direct direct_launch(game::shell::Args args, const std::optional<NewCityChoice>& city);

// A game chosen in the main menu: from now on the hall of fame records its
// weeks on this installation; then the session starts on `streams`.
std::expected<std::optional<game::session::Session>, std::string> start_chosen(
    const formats::GameDir& dir, const game::session::Launch& launch, bool seed_given, std::uint32_t seed,
    std::optional<game::session::Clock> clock, const sim::world::SharedCrtStreams& streams);

// The frame of a game: the screen choice ("--res", else the menu's),
// replaced by a larger "--view-size" view, on which the interface may be
// drawn at half size; the street zoom; and the lines start-up writes about
// them.
struct FramePlan {
  std::int32_t frame_w = 800, frame_h = 600;
  std::int32_t ui_w = 800, ui_h = 600;
  std::int32_t k = 1;
  std::uint32_t street_zoom = 4;
  std::optional<std::int32_t> street_zoom_f9;
  bool small_portraits = false;
  std::vector<std::string> notes;
};
// `zoom` is what game::shell::apply_edition returned; with a view size the
// configuration is read again for its ui_scale.
FramePlan plan_frame(game::shell::Args args, std::optional<std::string_view> menu_screen,
                     std::pair<bool, std::int32_t> zoom);

}  // namespace app
