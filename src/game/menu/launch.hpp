#pragma once
// The main menu's front door: the command line's menu options, the menu
// loop and the headless snapshot, which give the player's choice.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/shell/options.hpp"
#include "game/session/start.hpp"
#include "platform/audio/device.hpp"
#include "sim/world/crt_streams.hpp"

namespace game::gfx {
struct Art;
struct Frame;
}  // namespace game::gfx
namespace game::shell::mods_glue {
struct Glue;
}
namespace platform::win32 {
struct Window;
}

namespace game::menu {

struct Menu;

// The player's choice is the session's launch, which the program starts
// (game::session::start).
using session::Launch;
using session::NewCity;
using session::Quit;
using session::Save;
using session::Scenario;
using session::Tutorial;

// What the menu hands back: the launch, the screen choice and the
// interface-scale choice (tag 0 automatic, 1 a factor, 2 leave unchanged).
struct MenuResult {
  Launch launch;
  std::string screen;
  std::uint8_t ui_scale_tag = 2;
  std::uint8_t ui_scale = 0;
};

// The player's choice, or nothing when the command line starts a session
// itself. "--menu-png" and a "--menu-click" without a launch end the
// process. The menu's faces and music draw from `streams`. `mods`: the
// run's mod glue (none: no mod).
std::optional<MenuResult> launch(const formats::GameDir& dir, const gfx::Art& art, shell::Args args,
                                 platform::win32::Window* window, sim::world::CrtStreams& streams,
                                 shell::mods_glue::Glue* mods);
// What launch does: a result, or the status the process ends with.
struct Outcome {
  std::optional<MenuResult> result;
  std::optional<int> exit;
};
Outcome launch_outcome(const formats::GameDir& dir, const gfx::Art& art, shell::Args args, platform::win32::Window* window,
                       sim::world::CrtStreams& streams, shell::mods_glue::Glue* mods);

// A line the next menu shows on its first page until the player's first
// choice (why the game chosen before could not start).
void note_next(std::string text);

// Whether the menu opens with the opening video: videos on, no
// "--no-intro", no ending given with "--game-over".
bool wants_intro(shell::Args args);

// `call` runs once, on the menu loop's thread, right after the loop first
// shows the menu, so that work the menu does not need may start then.
void after_first_frame(void (*call)());

// The menu loop; Quit when the window closes.
Launch run(Menu& menu, const gfx::Art& art, bool mute, platform::win32::Window* window,
           sim::world::CrtStreams& streams);

// Runs the click script, renders the menu into a PNG file and gives the
// script's launch; with "--menu-rects" among the process's arguments the
// widget listing goes to standard output.
std::expected<std::optional<Launch>, std::string> snapshot(Menu& menu, const gfx::Art& art, std::string_view script,
                                                           const std::string& png, sim::world::CrtStreams& streams);
// The widget listing of the current page, one line each.
std::string rect_listing(const Menu& menu);

// The sound output, opened on first need, once.
struct SoundOut {
  bool tried = false;
  std::optional<platform::audio::device::AudioOut> out;
  ~SoundOut();
  // The output, opening it unless sound is off; none without one.
  platform::audio::device::AudioOut* get(bool off);
};

// The Video page's video, once per visit; a launch when the window closed
// (Quit) or the video ended.
std::optional<Launch> menu_video(Menu& menu, platform::win32::Window& window, gfx::Frame& frame, SoundOut& sound,
                                 bool sound_off);

// The overview's (picture, narration) pairs from "Tutorials\Tutorial1.txt".
std::optional<std::vector<std::pair<std::string, std::string>>> overview_slides(const formats::GameDir& dir);

// "None", or "Some(" + the launch in debug notation + ")".
std::string debug_launch(const std::optional<Launch>& launch);

}  // namespace game::menu
