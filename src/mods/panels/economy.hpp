#pragma once
// The economy panel: the player gang's cash and the week's figures.
#include <cstdint>
#include <memory>
#include <vector>

#include "mods/mod.hpp"
#include "mods/panels/look.hpp"

namespace mods::panels::economy {

// Rows the panel's place holds: the week, the cash and eight figures.
inline constexpr std::int32_t ROWS = 10;
inline constexpr std::int32_t WIDTH = 164;

// The panel's place: on the right, below the minimap's.
game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h);
// What the panel shows: the week, the cash, then a figure a row, at most
// ROWS rows; one row while the player has no gang.
std::vector<look::Row> rows(const Snapshot& s);

std::unique_ptr<Mod> make();

}  // namespace mods::panels::economy
