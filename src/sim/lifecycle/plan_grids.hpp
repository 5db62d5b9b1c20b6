#pragma once
// The area grids of the lieutenants' saved plans checked against the city
// at load: a grid's width and height come from the file, and the plan code
// makes grids of the same size, so a grid of negative size, a tile grid
// wider or higher than the city's tiles, or a block grid wider or higher
// than its blocks is cleared. The sizes are those of the rule map: 40 by 32
// blocks on a city no larger.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/save/objects/field_types.hpp"

namespace sim::world {
struct World;
}

namespace sim::lifecycle::plan_grids {

inline constexpr std::string_view NOTE_NEGATIVE = "load: a plan's area grid of negative size was cleared";
inline constexpr std::string_view NOTE_OVERSIZED = "load: a plan's area grid larger than the city was cleared";

// Whether a plan of the crime type marks blocks in its area (else tiles).
constexpr bool block_area_kind(std::uint8_t kind) { return kind == 5 || kind == 7 || kind == 12 || kind == 14; }

enum class Fit : std::uint8_t { Fits, Negative, Oversized };
// The grid against a city of `blocks_w` by `blocks_h` blocks.
Fit fit(const formats::save::objects::BitGrid& g, bool blocks, std::int32_t blocks_w, std::int32_t blocks_h);

// Clears the bad grids of every lieutenant's plans, each counted under its
// note; the number cleared.
std::size_t clear_bad_grids(world::World& w);

}  // namespace sim::lifecycle::plan_grids
