#pragma once
// Play scripts: a file of interface steps run against a loaded game.
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/game_dir.hpp"
#include "game/gfx/frame.hpp"
#include "game/loop/view_names.hpp"

namespace game::loop {
struct Ui;
}

namespace game {
namespace gfx {
struct Art;
}
namespace session {
struct Session;
}
}  // namespace game

namespace game::loop::playscript {

// Runs the script's steps; the error is the script's message.
std::expected<void, std::string> run(const formats::GameDir& dir, const gfx::Art& art, session::Session& s, Ui& ui,
                                     gfx::Frame& frame, std::vector<plan::Marker> markers,
                                     const std::filesystem::path& script);

}  // namespace game::loop::playscript
