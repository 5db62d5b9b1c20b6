/*
 * Turns a clicked map position into a block and cell, and prices the building found there. The
 * lookup refuses positions off the map, while the pricing checks its indices again and yields 0
 * when they fail. Pricing first steps from a part tile to its anchor, then picks a formula by the
 * anchor's tile kind.
 */
#include "sim/economy/building_window/value.hpp"

#include "formats/save/city.hpp"
#include "sim/economy/buildings.hpp"
#include "sim/economy/net_worth.hpp"
#include "sim/economy/property_value.hpp"
#include "sim/map/tile_controller.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/world.hpp"

namespace sim::economy::building_window {

namespace city = formats::save::city;
using world::World;

// The narrowing comes before the range test, so 65537 is looked up as 1, while 40000 turns
// negative and is refused.
std::optional<std::pair<std::uint32_t, std::uint32_t>> tile_index(const World& w, std::int32_t x32, std::int32_t y32) {
  const auto x = static_cast<std::int16_t>(x32), y = static_cast<std::int16_t>(y32);
  const std::int64_t cols = w.game.city.width, rows = w.game.city.height;
  if (x < 0 || y < 0 || x >= 5 * cols || y >= 5 * rows) return std::nullopt;
  const auto block = static_cast<std::uint32_t>(world::block_index(x, y, cols));
  const auto cell = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = w.game.city.blocks.get(block);
  if (!b || cell >= b->tiles.size()) return std::nullopt;
  return std::pair{block, cell};
}

std::int64_t value(World& w, std::uint32_t block, std::uint32_t cell) {
  const auto* blk = w.game.city.blocks.get(block);
  if (!blk || cell >= blk->tiles.size()) return 0;
  {
    const auto& t = blk->tiles[cell];
    // Offsets within 0..4 lead to the anchor: a = 2 and b = 3 give cell 2 + 5 * 3 = 17. Other
    // offsets leave the cell as it is.
    if ((t.kind == city::tile_kind::LEGAL || t.kind == city::tile_kind::HOUSES) && t.a >= 0 && t.a <= 4 && t.b >= 0 && t.b <= 4 &&
        static_cast<std::size_t>(t.a + 5 * t.b) < blk->tiles.size())
      cell = static_cast<std::uint32_t>(t.a + 5 * t.b);
  }
  const auto& t = blk->tiles[cell];
  const std::int32_t c = blk->land_value >> 4;
  const auto* b = buildings::building_of(t.body);
  const bool empty = b && (b->bits_28 & 0x10);
  switch (t.kind) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 10: return net_worth::land_value(w, static_cast<std::uint32_t>(c));
    case 6:
      return std::holds_alternative<city::body::Kind6>(t.body) ? kind67_value(6, c, empty) : 0;
    case 7:
      return std::holds_alternative<city::body::Kind7>(t.body) ? kind67_value(7, c, empty) : 0;
    case 3:
    case 5:
    case 9: {
      const auto* k3 = buildings::business_of(t.body);
      if (!k3) return 0;
      // Copied by value, since k3 points into the live tile, whose net the valuation can change.
      const std::uint16_t trend = k3->net;
      const auto controller = net_worth::controller_of(w, *w.tile_links.link_map(), block, cell);
      net_worth::NetWorthParts scratch;
      const std::int32_t v = net_worth::legal_tile_value_with(w, block, cell, controller, scratch, true);
      buildings::business_of(map::tile_controller::tile_mut(w, block, cell).body)->net = trend;
      return v;
    }
    default: return 0;
  }
}

}  // namespace sim::economy::building_window
