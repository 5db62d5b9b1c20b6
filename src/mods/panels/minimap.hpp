#pragma once
// The minimap: the city's blocks at 2 pixels a block, the view's rectangle, a click centres the view.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "mods/mod.hpp"

namespace mods::panels::minimap {

// Pixels a block, and the largest city the panel's place holds whole; of a
// larger one it shows that many blocks around the view.
inline constexpr std::int32_t SCALE = 2;
inline constexpr std::int32_t MAX_W = 80, MAX_H = 64;
inline constexpr std::int32_t BORDER = 2;  // the box around the map
// The colour of each index the snapshot gives a block (none, then the
// gangs' blue, red, green, gold, purple and cyan); a larger one is drawn as 0.
inline constexpr std::array<std::uint32_t, 7> COLOURS = {0x3C4448, 0x2E6FD8, 0xD83A30, 0x38A848,
                                                         0xE0B830, 0x9848C0, 0x30B8C0};
inline constexpr std::uint32_t VIEW = 0xFFFFFF;  // the view's rectangle

// The panel's place: the frame's top-right corner below the toolbar.
game::gfx::Rect place(std::int32_t frame_w, std::int32_t frame_h);
// The map's box in a place w wide: set against its right edge.
game::gfx::Rect box(const Snapshot& s, std::int32_t place_w);
// The first block column and row shown: (0, 0) unless the city is larger
// than the panel holds.
std::pair<std::int32_t, std::int32_t> origin(const Snapshot& s);
// The view's rectangle in map pixels (from the map's top-left), cut to the
// map; none for an empty rectangle or one off the map.
std::optional<game::gfx::Rect> view_pixels(const Snapshot& s);
// The tile at the middle of map pixel (x, y); none off the map.
std::optional<std::pair<std::int32_t, std::int32_t>> tile_at(const Snapshot& s, std::int32_t x, std::int32_t y);

std::unique_ptr<Mod> make();

}  // namespace mods::panels::minimap
