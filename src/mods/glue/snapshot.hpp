#pragma once
// The glue's snapshot of a session: what the mods see of the street, the
// organiser, the focused person and the log, read above the game's loop.
#include <cstdint>

#include "game/shell/mods_glue/snapshot.hpp"

namespace game {
namespace loop {
struct Ui;
}
namespace session {
struct Session;
}
}  // namespace game

namespace mods::glue {

// The snapshot of a session as the interface shows it in a frame of that
// size (pixels).
game::shell::mods_glue::Snapshot snapshot(const game::session::Session& session, const game::loop::Ui& ui,
                                          std::int32_t frame_w, std::int32_t frame_h);

}  // namespace mods::glue
