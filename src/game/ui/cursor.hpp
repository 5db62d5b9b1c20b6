#pragma once
// The pointer sprite drawn into a frame.
#include <cstdint>

#include "game/gfx/frame.hpp"

namespace game::gfx {
struct Art;
}

namespace game::ui::cursor {

// Sprite `n` of the shared sprites at (x, y), in frame pixels whatever the
// frame's 640 mode and clip; nothing for a sprite that does not exist.
void draw(gfx::Frame& frame, const gfx::Art& art, std::int32_t n, std::int32_t x, std::int32_t y);

}  // namespace game::ui::cursor
