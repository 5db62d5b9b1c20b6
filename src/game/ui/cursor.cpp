#include "game/ui/cursor.hpp"

#include "game/gfx/art.hpp"

namespace game::ui::cursor {

void draw(gfx::Frame& frame, const gfx::Art& art, std::int32_t n, std::int32_t x, std::int32_t y) {
  if (n < 0 || std::size_t(n) >= art.sprites.size()) return;
  gfx::Scaled640 unscaled(frame, false);
  const gfx::Clip clip = frame.clip;
  frame.set_clip(0, 0, frame.width, frame.height);
  frame.sprite(art.colours, art.sprites[std::size_t(n)], x, y);
  frame.clip = clip;
}

}  // namespace game::ui::cursor
