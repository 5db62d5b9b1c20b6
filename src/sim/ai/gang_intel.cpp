#include "sim/ai/gang_intel.hpp"

#include "sim/world/world.hpp"

namespace sim::ai::gang_intel {

std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y) {
  if (!w.on_map(x, y)) return {x, y};
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(y / 5) * w.game.city.width + static_cast<std::size_t>(x / 5));
  const std::size_t cell = static_cast<std::size_t>(y % 5 * 5 + x % 5);
  if (!b || cell >= b->tiles.size()) return {x, y};
  const auto& t = b->tiles[cell];
  if ((t.kind != 3 && t.kind != 9) || t.a < 0 || t.a > 4 || t.b < 0 || t.b > 4) return {x, y};
  return {x / 5 * 5 + t.a, y / 5 * 5 + t.b};
}

}  // namespace sim::ai::gang_intel
