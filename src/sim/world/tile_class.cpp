/*
 * Sorts a city tile by its kind and, for kinds 3 and 9, by the a and b fields that lead to a main
 * tile.
 */
#include "sim/world/tile_class.hpp"

#include "base/fatal.hpp"
#include "base/text.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

TileClass tile_class(const world::World& world, std::uint32_t block, std::uint32_t tile) {
  const auto* b = world.game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) base::fatal(base::cat("tile_class: no tile ", tile, " in block ", block));
  const auto& t = b->tiles[tile];
  TileClass c{4, t.kind, block, tile};
  switch (t.kind) {
    case 1:
    case 2:
    case 4:
    case 6:
    case 7:
    case 10:
      c.cls = 0;
      break;
    case 5:
      c.cls = 1;
      break;
    case 8:
      c.cls = 3;
      break;
    case 3:
    case 9: {
      if (t.a == -1) {
        c.cls = 1;
        break;
      }
      bool valid = t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4;
      // With a = 2 and b = 3 the main tile is 2 + 15 = 17, in the same block. An index past the
      // block's tiles or equal to the tile itself leaves class 4.
      auto main = static_cast<std::uint32_t>(t.a + 5 * t.b);
      if (valid && main < b->tiles.size() && main != tile) {
        c.cls = 2;
        c.main_tile = main;
      }
      break;
    }
    default:
      break;
  }
  return c;
}

}  // namespace sim::world
