#pragma once
// The event log: the newest lines of the player's message log; a click on a line jumps the view to its place.
#include <cstdint>
#include <memory>
#include <optional>

#include "mods/mod.hpp"
#include "mods/panels/look.hpp"

namespace mods::panels::eventlog {

// Lines shown, newest at the top, under the title row.
inline constexpr std::int32_t LINES = 5;
inline constexpr std::int32_t WIDTH = 400;

// The panel's place: bottom left, above the bottom bar; narrower frames
// get a narrower panel.
game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h);
// The index into the snapshot's log of the line at y from the box's top;
// none on the title row, below the last line shown or past the log's end.
std::optional<std::size_t> line_at(const Snapshot& s, std::int32_t y);

std::unique_ptr<Mod> make();

}  // namespace mods::panels::eventlog
