#pragma once
// The building anchor a computer gang's intelligence reads tiles by.
#include <cstdint>
#include <utility>

namespace sim::world {
struct World;
}

namespace sim::ai::gang_intel {

// The anchor of a building tile (kind 3 or 9) whose offsets are both 0 to
// 4; any other position unchanged.
std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y);

}  // namespace sim::ai::gang_intel
