#include "game/ui/windrag.hpp"

#include "game/gfx/art.hpp"

namespace game::ui::windrag {

Borders Borders::of(const gfx::Art& art) {
  const auto& s = art.sprites;
  Borders b;
  if (s.size() >= 3) b.title = s[2].height;
  if (s.size() >= 4) b.left = s[3].width;
  if (s.size() >= 5) b.right = s[4].width;
  if (s.size() >= 8) b.bottom = s[7].height;
  return b;
}

}  // namespace game::ui::windrag
