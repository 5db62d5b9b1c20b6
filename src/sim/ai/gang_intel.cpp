#include "sim/ai/gang_intel.hpp"

#include "sim/map/saved_tile.hpp"

namespace sim::ai::gang_intel {

std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile) return {x, y};
  const auto& t = *tile;
  if ((t.kind != 3 && t.kind != 9) || t.a < 0 || t.a > 4 || t.b < 0 || t.b > 4) return {x, y};
  return {x / 5 * 5 + t.a, y / 5 * 5 + t.b};
}

}  // namespace sim::ai::gang_intel
