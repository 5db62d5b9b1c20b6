#pragma once
// The program's entry: start-up, the launch of a game, and the lookups of
// the command line that every service shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/shell/options.hpp"

namespace game::shell {

// Runs the program and returns its exit status: installs the crash hook,
// then `run`.
int main(int argc, char** argv);
// Answers the version queries, then runs start-up passes until one ends the
// program: a game that ends starts the next pass with the arguments it
// gives, on the same window.
int run(std::vector<std::string> args);

// The argument right after the first argument equal to `option`; an option
// given as the last argument has no value.
std::optional<std::string_view> arg(Args args, std::string_view option);
// "3,4" or " 3 , 4 ": both pieces of the text cut at its first comma,
// trimmed and read as i32.
std::optional<std::pair<std::int32_t, std::int32_t>> pair(std::string_view text);

// Fixes the edition switches and the fault catalogue before a session is
// made; returns the street zoom (given, quarter steps).
std::pair<bool, std::int32_t> apply_edition(Args args, std::optional<std::string_view> config, bool headless);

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
// `zoom` is what apply_edition returned; with a view size the configuration
// is read again for its ui_scale.
FramePlan plan_frame(Args args, std::optional<std::string_view> menu_screen, std::pair<bool, std::int32_t> zoom);

}  // namespace game::shell
