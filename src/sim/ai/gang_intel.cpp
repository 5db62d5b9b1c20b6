#include "sim/ai/gang_intel.hpp"

#include "sim/map/path/doors.hpp"
#include "sim/map/saved_tile.hpp"
#include "sim/world/map.hpp"

namespace sim::ai::gang_intel {

namespace {

bool usable(const formats::save::city::Tile& t) {
  return (t.kind == 3 || t.kind == 9) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4;
}

}  // namespace

std::pair<std::int32_t, std::int32_t> slot_anchor(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile || !usable(*tile)) return {x, y};
  return {x / 5 * 5 + tile->a, y / 5 * 5 + tile->b};
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> linked_anchor_bytes(const world::World& w, std::int32_t x,
                                                                           std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile || !usable(*tile)) return std::nullopt;
  const auto* anchor = map::saved_tile::at(w, x / 5 * 5 + tile->a, y / 5 * 5 + tile->b);
  if (!anchor) return std::nullopt;
  return std::pair{anchor->base.b_4.v, anchor->base.b_5.v};
}

std::pair<std::int32_t, std::int32_t> tile_anchor_world(const world::World& w, std::int32_t x, std::int32_t y) {
  const auto* tile = map::saved_tile::at(w, x, y);
  if (!tile) return {x, y};
  switch (tile->kind) {
    case 3: case 9:
      if (const auto a = linked_anchor_bytes(w, x, y)) return {a->first, a->second};
      return {x, y};
    case 6: case 7: case 8: return map::path::tile_anchor(*w.place_map_shared(), x, y);
    default: return {x, y};
  }
}

}  // namespace sim::ai::gang_intel
