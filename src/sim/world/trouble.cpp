// Hot spots of the saved city's tiles and the trouble counted per block.
#include "sim/world/trouble.hpp"

#include <algorithm>
#include <vector>

#include "sim/world/block_grid.hpp"
#include "sim/world/tile_class.hpp"
#include "sim/world/tile_summary.hpp"
#include "sim/world/world.hpp"

namespace sim::world {

namespace {

void extend_heat(World& w) {
  if (w.block_heat.size() < w.game.city.blocks.size()) w.block_heat.resize(w.game.city.blocks.size());
}

// Counts a hot spot set (or cleared with 0) on the block of the tile's
// stored position.
void count_hot_spot(World& w, const formats::save::city::TileBase& base, std::uint8_t value) {
  extend_heat(w);
  std::size_t block = std::size_t(std::uint16_t(base.own_y) / 5) * std::size_t(w.city_width()) + std::uint16_t(base.own_x) / 5;
  if (block >= w.block_heat.size()) return;
  auto& count = w.block_heat[block].count;
  count = value != 0 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(count) + 1) : std::int16_t{0};
}

}  // namespace

void World::or_hot_spot(std::int16_t x, std::int16_t y, std::uint8_t bits) {
  if (x < 0 || y < 0 || !on_map(x, y)) return;
  auto block = static_cast<std::uint32_t>(world::block_index(x, y, city_width()));
  auto tile = static_cast<std::uint32_t>(world::tile_in_block(x, y));
  const auto* b = game.city.blocks.get(block);
  if (!b || tile >= b->tiles.size()) return;
  std::uint8_t v = bits | b->tiles[tile].base.hot_spots;
  auto c = world::tile_class(*this, block, tile);
  std::uint32_t target = c.cls == 2 ? c.main_tile : tile;
  auto* changed = game.city.blocks.get_mut(block);
  auto& base = changed->tiles[target].base;
  base.hot_spots = v;
  count_hot_spot(*this, base, v);
}

void World::set_hot_spot(std::uint32_t block, std::uint32_t tile, std::uint8_t value) {
  auto* b = game.city.blocks.get_mut(block);
  if (!b || tile >= b->tiles.size()) return;
  auto& base = b->tiles[tile].base;
  base.hot_spots = value;
  count_hot_spot(*this, base, value);
}

void World::clear_hot_spots() {
  // Only the blocks holding a hot spot are taken for writing, so that the
  // others keep their stamps and the maps built from them need no refresh.
  // Clearing a block changes no later block's entries.
  auto& blocks = game.city.blocks;
  const auto summary = tile_summary::of(blocks);
  for (std::size_t j = 0; j < blocks.size(); ++j) {
    const auto e = summary.subspan(j * formats::save::city::TILES_PER_BLOCK, formats::save::city::TILES_PER_BLOCK);
    if (std::ranges::none_of(e, [](tile_summary::Entry t) { return t.hot(); })) continue;
    for (auto& t : blocks.get_mut(j)->tiles) t.base.hot_spots = 0;
  }
  extend_heat(*this);
  for (auto& h : block_heat) h.count = 0;
}

void World::week_heat_map() {
  extend_heat(*this);
  std::int32_t m = 0;
  for (const auto& h : block_heat) m = std::max<std::int32_t>(m, h.count);
  for (auto& h : block_heat) h.level = m == 0 ? 0 : static_cast<std::uint8_t>(std::int32_t{h.count} * 255 / m);
}

}  // namespace sim::world
