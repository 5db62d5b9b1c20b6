#pragma once
// Running a play script's steps against a loaded game, through the routines
// of the command line's scripted input and the headless runs.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/headless.hpp"
#include "game/loop/playscript/script.hpp"
#include "game/loop/main_loop.hpp"

namespace game::gfx {
struct Art;
}
namespace game::session {
struct Session;
}

namespace game::loop::playscript {

struct Context {
  const formats::GameDir* dir = nullptr;
  const gfx::Art& art;
  session::Session& s;
  Ui& ui;
  gfx::Frame& frame;
  std::vector<plan::Marker> markers;
  std::filesystem::path folder;  // the script's folder, where png files go
  headless::Print print;
  std::int32_t k = 1;  // the interface scale
  // A "turn" left the week's processing for the organiser's end of the turn
  // or the next ticks.
  bool processing_held = false;
};

// Every step in order; the first error (a refused step, a failed check, a
// stall) ends the run.
std::expected<void, std::string> run_steps(Context& c, const Script& script);

}  // namespace game::loop::playscript
