#pragma once
// The unit-information panel: the focused person's name, status word and abilities.
#include <cstdint>
#include <memory>
#include <vector>

#include "mods/mod.hpp"
#include "mods/panels/look.hpp"

namespace mods::panels::unitinfo {

// Rows the panel's place holds: the name, the status word and ten abilities.
inline constexpr std::int32_t ROWS = 12;
inline constexpr std::int32_t WIDTH = 164;

// The panel's place: the frame's top-left corner below the toolbar.
game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h);
// What the panel shows, row by row: the name, the status word, then an
// ability a row; one row without a focused person. At most ROWS rows.
std::vector<look::Row> rows(const Snapshot& s);

std::unique_ptr<Mod> make();

}  // namespace mods::panels::unitinfo
