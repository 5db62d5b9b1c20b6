/*
 * Picks the building where a gang donates and prices a donation. donate_place walks the city block
 * by block, filters tiles by kind, door access and surroundings, and keeps the acceptable one
 * whose surroundings contain the fewest blocks held by the gang. Those surroundings come from
 * neighbourhood, which reads a copy of the gang's bit grid. place_donation stands apart and needs
 * only the land value under a tile.
 */
#include "sim/ai/donate.hpp"

#include "base/fatal.hpp"
#include "sim/map/path/doors.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/pos.hpp"
#include "sim/world/world.hpp"

namespace sim::ai::donate {

namespace {

using world::object::Class;

constexpr std::uint8_t DONATE_KIND = 7;
constexpr std::int32_t REACH = 5;

// Cells are packed row after row without padding, highest bit of a byte first. With w = 10, cell
// (3, 1) is bit 13: byte 1, mask 0x80 >> 5 = 0x04. A cell outside the grid or past the end of its
// data reads as not held.
bool grid_cell(const formats::save::objects::BitGrid& g, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= g.w || static_cast<std::uint32_t>(y) >= g.h) return false;
  const std::uint64_t i = std::uint64_t{static_cast<std::uint32_t>(y)} * g.w + static_cast<std::uint32_t>(x);
  return i / 8 < g.data.size() && (g.data[i / 8] & (0x80u >> (i % 8))) != 0;
}

}  // namespace

Neighbourhood neighbourhood(const world::World& w, const formats::save::objects::BitGrid& grid, std::int32_t bx,
                            std::int32_t by) {
  const auto bw = static_cast<std::int32_t>(w.game.city.width), bh = static_cast<std::int32_t>(w.game.city.height);
  Neighbourhood n;
  for (std::int32_t i = -REACH; i <= REACH; ++i)
    for (std::int32_t j = -REACH; j <= REACH; ++j) {
      const std::int32_t nx = bx + i, ny = by + j;
      // Blocks beyond the city edge are not counted, so a corner of a large city yields 36 blocks
      // instead of 121.
      if (nx < 0 || ny < 0 || nx >= bw || ny >= bh) continue;
      const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(ny) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(nx));
      ++n.blocks;
      // A block without a record is counted but adds no land, which lowers the average.
      n.land += b ? b->land_value : 0;
      if (grid_cell(grid, nx, ny)) ++n.held;
    }
  return n;
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> donate_place(world::World& w, std::uint32_t slot) {
  const world::object::ObjId id = slot < w.gang_slots.size() ? w.gang_slots[slot].gang : 0;
  const auto* gang = id < w.objects.size() ? w.obj(id).data.get<Class::Gang>() : nullptr;
  if (!gang) base::fatal("internal error: entered unreachable code: gang slot holds a gang");
  const auto grid = gang->grid_b;
  const auto map = w.place_map_shared();
  if (!map) base::fatal("donate_place: no map");
  const auto bw = static_cast<std::int32_t>(w.game.city.width), bh = static_cast<std::int32_t>(w.game.city.height);
  const auto& blocks = w.game.city.blocks;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> choice;
  std::int32_t best = 0;
  for (std::int32_t by = 0; by < bh; ++by)
    for (std::int32_t bx = 0; bx < bw; ++bx) {
      const auto* block = blocks.get(static_cast<std::size_t>(by) * static_cast<std::size_t>(bw) + static_cast<std::size_t>(bx));
      if (!block) continue;
      for (std::int32_t y = world::block_start(by) + 1; y <= world::block_start(by) + 3; ++y)
        for (std::int32_t x = world::block_start(bx) + 1; x <= world::block_start(bx) + 3; ++x) {
          const auto cell = static_cast<std::size_t>(world::tile_in_block(x, y));
          if (cell >= block->tiles.size()) continue;
          const auto& t = block->tiles[cell];
          const std::int32_t ox = t.base.own_x, oy = t.base.own_y;
          bool seven = false;
          // The kind is read at the tile's own_x, own_y when that spot is on the map, and from the
          // tile itself otherwise.
          if (map->on_map(ox, oy)) {
            const auto* m = map->virtual_tile(ox, oy);
            seven = m && m->kind == DONATE_KIND;
          } else {
            seven = t.kind == DONATE_KIND;
          }
          if (!seven) continue;
          world::Pos door = world::Pos::centre(x, y);
          // This step takes the world's generator, so its place among the tests affects the random
          // sequence.
          if (!map::path::door_step(*map, w.rng, door, 1)) continue;
          const Neighbourhood n = neighbourhood(w, grid, bx, by);
          if (!n.accepts()) continue;
          // Strictly fewer, so on a tie the first tile in scan order stays.
          if (!choice || n.held < best) {
            choice = {static_cast<std::uint16_t>(ox), static_cast<std::uint16_t>(oy)};
            best = n.held;
          }
        }
    }
  return choice;
}

std::int32_t place_donation(const world::World& w, std::int32_t x, std::int32_t y) {
  // Without the width test, a tile right of the city would index into the next row of blocks.
  if (x < 0 || y < 0 || world::block_of(x) >= w.city_width()) return 2500;
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(world::block_of(y)) * w.game.city.width + static_cast<std::size_t>(world::block_of(x)));
  // A land byte of 80 gives 80 >> 4 = 5, hence 2500 + 6250 = 8750.
  return b ? 2500 + 1250 * (b->land_value >> 4) : 2500;
}

}  // namespace sim::ai::donate
