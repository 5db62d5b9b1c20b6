/*
 * Walks from a building tile toward the tile that holds its controller link, one hop per turn of
 * the loop. Kinds 3 and 9 hop by tile class and kinds 6 to 8 by their anchor, while any other kind
 * ends the walk. A failed lookup also ends it, and the last tile reached is the answer.
 */
#include "sim/combat/building_attack/controller_slot.hpp"

#include "sim/map/tile_virtuals.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/tile_class.hpp"
#include "sim/world/world.hpp"

namespace sim::combat::building_attack {

std::pair<std::uint32_t, std::uint32_t> controller_slot_tile(const world::World& w, const world::map::Map& map,
                                                             std::uint32_t block, std::uint32_t tile) {
  // The cap ends the walk even if tiles lead back to one another.
  for (int step = 0; step < MAX_PART_STEPS; ++step) {
    const auto* b = w.game.city.blocks.get(block);
    if (!b || tile >= b->tiles.size()) break;
    const auto& t = b->tiles[tile];
    if (t.kind == 3 || t.kind == 9) {
      const auto c = world::tile_class(w, block, tile);
      if (c.cls != 2) break;
      tile = c.main_tile;
      continue;
    }
    if (t.kind < 6 || t.kind > 8) break;
    const std::int32_t x = static_cast<std::int16_t>(t.base.own_x.v), y = static_cast<std::int16_t>(t.base.own_y.v);
    const auto [ax, ay] = map::tile_virtuals::anchor(w, map, x, y);
    // A tile that is its own anchor is the goal.
    if ((ax == x && ay == y) || !w.on_map(ax, ay)) break;
    const auto nb = static_cast<std::uint32_t>(world::block_index(ax, ay, w.city_width()));
    const auto nt = static_cast<std::uint32_t>(world::tile_in_block(ax, ay));
    const auto* n = w.game.city.blocks.get(nb);
    if (!n || nt >= n->tiles.size()) break;
    block = nb;
    tile = nt;
  }
  return {block, tile};
}

}  // namespace sim::combat::building_attack
