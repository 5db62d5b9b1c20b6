/*
 * Picks a pointer sprite number for a window part and paints such a sprite into a frame, unclipped
 * and unscaled.
 */
#include "game/ui/cursor.hpp"

#include "game/gfx/art.hpp"

namespace game::ui::cursor {

// Opposite parts share a sprite, 1 and 4 giving 14 for instance; a window that cannot be resized
// shows 9 there.
std::int32_t window(std::int32_t part, bool movable, bool resizable) {
  switch (part) {
    case 0:
    case 11:
      return 9;
    case 1:
    case 4:
      return resizable ? 14 : 9;
    case 2:
    case 3:
      return resizable ? 15 : 9;
    case 5:
    case 6:
      return resizable ? 12 : 9;
    case 7:
    case 8:
      return resizable ? 13 : 9;
    case 9:
      return 10;
    case 402:
      return movable ? 11 : 9;
    default:
      return 8;
  }
}

void draw(gfx::Frame& frame, const gfx::Art& art, std::int32_t n, std::int32_t x, std::int32_t y) {
  if (n < 0 || std::size_t(n) >= art.sprites.size()) return;
  gfx::Scaled640 unscaled(frame, false);
  // clip_all changes the clip, so it is kept here and put back after the sprite.
  const gfx::Clip clip = frame.clip;
  frame.clip_all();
  frame.sprite(art.colours, art.sprites[std::size_t(n)], x, y);
  frame.clip = clip;
}

}  // namespace game::ui::cursor
