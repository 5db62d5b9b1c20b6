#pragma once
// The glue's carrying out of what the mods asked: each request checked
// against the session first, a refused one reported to the layer.
#include <cstdint>

#include "game/shell/mods_glue/glue.hpp"
#include "game/shell/mods_glue/requests.hpp"

namespace game {
namespace gfx {
struct Art;
}
namespace loop {
struct Ui;
}
namespace session {
struct Session;
}
}  // namespace game

namespace mods::glue {

// Carries out what the mods of `layer` asked for since the last call, each
// request checked first; gives the mods the edition's street zoom. The
// frame's size and the pointer in interface units.
void carry_out(game::shell::mods_glue::Layer& layer, game::session::Session& session, game::loop::Ui& ui,
               const game::gfx::Art& art, std::int32_t frame_w, std::int32_t frame_h, std::int32_t x, std::int32_t y);

}  // namespace mods::glue
