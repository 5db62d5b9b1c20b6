#pragma once
// The game's loop: it takes over from start-up once a session exists.
// Built with the main loop.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/audio/audio.hpp"
#include "game/session.hpp"

namespace game::gfx {
struct Art;
}
namespace platform::win32 {
struct Window;
}

namespace game::main_loop {

// What start-up hands over: the session on its frame, in the game's window.
struct Start {
  formats::GameDir dir;
  const gfx::Art* art = nullptr;
  std::vector<std::string> args;
  session::Session session;
  platform::win32::Window* window = nullptr;
  // Physical and logical frame size, and the interface scale between them.
  std::int32_t frame_w = 800, frame_h = 600;
  std::int32_t ui_w = 800, ui_h = 600;
  std::int32_t k = 1;
  // A 640-pixel frame shows small portraits.
  bool small_portraits = false;
  bool headless = false;
  // The sound output: none with "--mute", with sound off in the
  // preferences, or when it could not be opened.
  std::optional<audio::Audio> audio;
};

// The interface state, sound, loading screen and views of the game, then
// the loop or a headless run. Returns the arguments that restart start-up
// after a game has ended, or nothing when the program ends (status 0).
std::optional<std::vector<std::string>> run(Start start);

}  // namespace game::main_loop
