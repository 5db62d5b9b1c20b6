/*
 * Runs one drag step on a copy of the loop's state in the drag code's own types, then writes the
 * stepped state and geometry back through the references.
 */
#include "game/loop/win_drag.hpp"

#include "game/gfx/art.hpp"

namespace game::loop {

std::optional<std::pair<std::int32_t, std::int32_t>> drag_window(const gfx::Art& art, Drag& d, WinGeom& g,
                                                                 std::int32_t sw, std::int32_t sh, std::int32_t u,
                                                                 std::int32_t v) {
  ui::windrag::Drag drag{d.mode, d.right, d.top, d.bottom, d.grab_x, d.grab_y};
  ui::windrag::Geom geom = ui::windrag::windrag_geom(g);
  auto at = drag.step(geom, ui::windrag::Borders::of(art), sw, sh, u, v);
  // `target` and `index` stay as they were, since the step never sees them.
  d.mode = drag.mode, d.right = drag.right, d.top = drag.top, d.bottom = drag.bottom;
  d.grab_x = drag.x, d.grab_y = drag.y;
  g = ui::windrag::win_geom(geom);
  return at;
}

}  // namespace game::loop
