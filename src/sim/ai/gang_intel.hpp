#pragma once
// The building anchor a computer gang's intelligence reads tiles by.
#include <cstdint>
#include <optional>
#include <utility>

namespace sim::world {
struct World;
}

namespace sim::ai::gang_intel {

// The anchor of a building tile (kind 3 or 9) whose offsets are both 0 to
// 4; any other position unchanged.
std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y);
// The b_4, b_5 pair of a building tile's anchor tile; none without a usable
// anchor.
std::optional<std::pair<std::uint16_t, std::uint16_t>> linked_anchor_bytes(const world::World& w, std::int32_t x,
                                                                           std::int32_t y);
// The anchor position of the building at (x, y): the linked anchor of a
// building tile, the street-path anchor of kinds 6 to 8; else (x, y).
std::pair<std::int32_t, std::int32_t> tile_anchor_world(const world::World& w, std::int32_t x, std::int32_t y);

}  // namespace sim::ai::gang_intel
