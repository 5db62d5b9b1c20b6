#pragma once
// The pointer sprite drawn into a frame.
#include <cstdint>

#include "game/gfx/frame.hpp"

namespace game::gfx {
struct Art;
}

namespace game::ui::cursor {

// The pointer over a window frame part: 0 outside, 1 to 8 corners and
// edges, 9 the inner area, 11 beside, 402 the title bar, others a control.
std::int32_t window(std::int32_t part, bool movable, bool resizable);

// Sprite `n` of the shared sprites at (x, y), in frame pixels whatever the
// frame's 640 mode and clip; nothing for a sprite that does not exist.
void draw(gfx::Frame& frame, const gfx::Art& art, std::int32_t n, std::int32_t x, std::int32_t y);

}  // namespace game::ui::cursor
