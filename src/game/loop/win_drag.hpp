#pragma once
// A floating window's drag, step by step, on the loop's drag state.
#include <cstdint>
#include <optional>
#include <utility>

#include "game/loop/view_host.hpp"

namespace game::loop {

// A window's new geometry for a drag to the pointer (UI units) on a screen
// of sw x sh; while a resize is held at a size limit, the pointer position
// at which the edge stays. The drag's anchor and edges follow the step.
std::optional<std::pair<std::int32_t, std::int32_t>> drag_window(const gfx::Art& art, Drag& d, WinGeom& g,
                                                                 std::int32_t sw, std::int32_t sh, std::int32_t u,
                                                                 std::int32_t v);

}  // namespace game::loop
