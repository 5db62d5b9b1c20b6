/*
 * Finds a map tile in the city's saved blocks and gathers what drawing needs to know about it, and
 * builds the street palette. make fixes the map size and row stride for one world, and later
 * lookups must be given that same world. saved does the bounds checks and get builds on it, so
 * both refuse the same tiles.
 */
#include "game/views/street/tile_index.hpp"

#include "formats/save/city.hpp"
#include "sim/world/block_grid.hpp"
#include "sim/world/map.hpp"
#include "sim/world/world.hpp"

namespace game::views::street {

TileIndex TileIndex::make(const sim::world::World& w) {
  TileIndex t;
  t.width = sim::world::tiles_across(w.city_width());
  t.height = sim::world::tiles_across(w.city_height());
  t.stride = w.city_width() < 2 ? 1 : w.city_width();
  return t;
}

const formats::save::city::Tile* TileIndex::saved(const sim::world::World& w, std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // Blocks lie row by row: block column 1 in row 2 with a stride of 20 is block 41.
  const std::int64_t block = std::int64_t{sim::world::block_of(y)} * stride + sim::world::block_of(x);
  const auto* b = w.game.city.blocks.get(static_cast<std::size_t>(block));
  if (!b) return nullptr;
  const std::size_t t = static_cast<std::size_t>(sim::world::tile_in_block(x, y));
  if (t >= std::min<std::size_t>(b->tiles.size(), 25)) return nullptr;
  return &b->tiles[t];
}

std::optional<TileLook> TileIndex::get(const sim::world::World& w, std::int32_t x, std::int32_t y) const {
  const auto* s = saved(w, x, y);
  if (!s) return std::nullopt;
  // Indexed without a check because saved has just found this same block.
  const auto& block = w.game.city.blocks[static_cast<std::size_t>(std::int64_t{sim::world::block_of(y)} * stride + sim::world::block_of(x))];
  const auto m = sim::world::map::Tile::from_saved(*s);
  TileLook l;
  // The spans and the tile pointer refer to the saved tile itself, so they last only as long as it
  // stays in place.
  l.path_words = {s->base.path_words.data(), s->base.path_words.size()};
  l.path_bytes = {s->base.path_bytes.data(), s->base.path_bytes.size()};
  l.path_e = s->base.path_e;
  l.path_10 = s->base.path_10;
  l.kind = s->kind;
  l.street_kind = m.street_kind;
  l.b_6 = s->base.b_6;
  l.path_12 = s->base.path_12;
  l.building_bits = static_cast<std::uint8_t>(m.bits38 & 7);
  l.density = block.density;
  l.lit = (m.bits38 >> 14 & 1) != 0;
  l.tile = s;
  return l;
}

gfx::gang_colour::Palette street_palette(const gfx::Colours& palette, bool many_gangs) {
  if (!many_gangs) return gfx::gang_colour::Palette(palette);
  gfx::Colours own = palette;
  static constexpr std::uint8_t ENTRIES[4] = {7, 62, 92, 94};
  // The entries take slots in list order: 7 gets slot 4 and 94 gets slot 7.
  for (std::uint8_t k = 0; k < 4; ++k)
    own[ENTRIES[k]] = gfx::gang_colour::recolour_rgb(palette[179], static_cast<std::uint8_t>(4 + k));
  return gfx::gang_colour::Palette(palette, own);
}

}  // namespace game::views::street
