#pragma once
// A floating window's drag, step by step, on the loop's drag state.
#include <cstdint>
#include <optional>
#include <utility>

#include "game/loop/window.hpp"
#include "game/ui/windrag.hpp"

namespace game::gfx {
struct Art;
}

namespace game::loop {

// The floating windows by kind; Popup and Building carry an index.
using Target = ::game::ui::windrag::Target;

// The floating window being moved or resized: mode 0 resizes without the
// left edge, 1 moving the left edge, 2 moves the whole window.
struct Drag {
  std::optional<Target> target;
  std::int32_t index = 0;
  std::uint8_t mode = 0;
  bool right = false, top = false, bottom = false;
  std::int32_t grab_x = 0, grab_y = 0;  // UI units
};

// A window's new geometry for a drag to the pointer (UI units) on a screen
// of sw x sh; while a resize is held at a size limit, the pointer position
// at which the edge stays. The drag's anchor and edges follow the step.
std::optional<std::pair<std::int32_t, std::int32_t>> drag_window(const gfx::Art& art, Drag& d, WinGeom& g,
                                                                 std::int32_t sw, std::int32_t sh, std::int32_t u,
                                                                 std::int32_t v);

}  // namespace game::loop
